// src/soundsrc/note_input_kernel.h: the note input window's instrument as plain data: the
// pressed-note tables, the guitar frets, the drum grid as 256-bit sets, the note and drum keys,
// the cursor moves, the Enter chord, the grid-length play style and the label texts. No window,
// no globals: the form reads its state once, calls these, writes back once.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/metronome_kernel.h"

namespace noteinput {

// A 256-bit set: bit b lives in word b / 64 at position b % 64.
struct uint256 {
  std::array<std::uint64_t, 4> w{};
  bool operator==(const uint256&) const = default;
};
// A copy of a with bit bitpos set when bitval is 1, cleared for any other value; a position
// outside 0..255 leaves the set unchanged.
uint256 SetBit(uint256 a, int bitpos, int bitval);
// 0 or 1; a position outside 0..255 reads as 0.
int GetBit(const uint256& a, int bitpos);
// Any bit set in positions 0..last.
bool any_bit(const uint256& a, int last);

inline constexpr int kNotes = 128;   // every note a key or the cursor can give (0..126, 0..119)

// Held or latched notes and the tick (ms) at which each note's key went down.
struct pushkey {
  std::array<bool, kNotes> pressed{};
  std::array<std::int32_t, kNotes> plstart{};
};

enum InstType { kPiano = 0, kGuitar = 1, kDrums = 2 };
inline constexpr int kStrings = 6, kDrumRows = 9;

// Tuning of strings 1..6 as offsets from note 60 (E4 B3 G3 D3 A2 E2).
inline constexpr std::array<int, kStrings> kStringz = {4, -1, -5, -10, -15, -20};

struct DrumRow {
  int key;          // virtual-key code that plays the row
  int note;         // General MIDI drum note
  const char* en;   // names, UTF-8
  const char* ru;
};
inline constexpr std::array<DrumRow, kDrumRows> kDrumTable = {{
    {'A', 36, "bass drum", "бас-барабан"},
    {'S', 38, "acoustic snare", "акустический малый барабан"},
    {'D', 39, "hand clap", "хлопок"},
    {'F', 40, "electric snare", "электрический малый барабан"},
    {'G', 44, "pedal hi-hat", "педальные тарелки (кратко)"},
    {'H', 46, "open pedal hi-hat", "педальные тарелки (долго)"},
    {'J', 48, "hi-mid tom", "том-том"},
    {'K', 49, "crash cymbal", "крэш-тарелка"},
    {'L', 51, "ride cymbal", "райд-тарелка"},
}};

// The instrument state the window keeps for the whole run.
struct Instrument {
  int instype = kPiano;
  int maxnote = 119;     // piano 119, guitar 20, drums grid length - 1
  int curpos = 0;        // piano note, guitar fret (-1: string splitting), drums grid cell
  int startpos = 0;      // piano: note at the left edge
  int curstring = 0;     // guitar string 0..5, drums row 0..8
  int singleguit = 0;    // 1: string i plays instrument curinst + i
  pushkey pushed;
  std::array<int, kStrings> guitpushed{-1, -1, -1, -1, -1, -1};
  std::array<uint256, kDrumRows> drumpushed{};
};

// Clears every pressed note with its tick, every fret and every drum hit.
void reset_keys(Instrument& s);

// The drum grid becomes `length` cells long; a cursor past its end comes to the last cell.
void set_drum_length(Instrument& s, int length);

// Name of note n: "C4" for 60, "B-" below 12.
std::string note_name(int n);

// Offset of a note key from the octave base (two rows of chromatic keys), or kNoKey.
inline constexpr int kNoKey = 1000;
int note_key_offset(int vk);
// Drum row of a key A..L, or -1.
int drum_row_of_key(int vk);
// The note a key plays on the current instrument; -1 for no note (not a key of the
// instrument, or below 0). The drums give the row's drum note.
int note_of_key(const Instrument& s, int vk);

// One tick of the held arrows, in the order Right, Left, Up, Down. view_keys is the number of
// piano keys across the picture (its width div the key width). Returns how many moves were made
// (the form redraws after each).
struct Arrows {
  bool right = false, left = false, up = false, down = false;
  bool shift = false, ctrl = false;
};
int move_cursor(Instrument& s, const Arrows& a, int view_keys, int size2M);
// Keeps the piano cursor in the view: scrolls startpos when the cursor left it.
void scroll_to_cursor(Instrument& s, int view_keys);
// The window's resize rule: cursor clamped to its range, then the view follows.
void clamp_after_resize(Instrument& s, int view_keys);

// The notes the Enter chord sounds (piano and guitar), in the order they are sent.
std::vector<int> chord_notes(const Instrument& s, bool shift);

// The drum play style for a grid size A/B: "123456789-" + length in steps + "D".
std::string drum_style(int size1M, int size2M);
// Seconds text: whole part, then "." and up to three digits without trailing zeros.
std::string thousandths_text(std::int64_t m);

// The cursor position as the label under the picture shows it ("2:3 (7)", "1:0 (E4)", "C4");
// empty for the guitar's string-splitting column, whose caption the window shows.
std::string cursor_label(const Instrument& s, int size2M);

// Piano geometry: the white key's lower part and the E/F correction.
struct PianoKey {
  bool white = false;
  int x0 = 0, x1 = 0;            // upper part (column)
  int lx0 = 0, lx1 = 0;          // lower part (white keys)
};
PianoKey piano_key(int a, int startpos, int nw);
int piano_key_width(int height);   // nw for a picture of this height


// The channel and program of an instrument.
constexpr int channel_of(int instype) { return instype == kDrums ? 9 : 0; }
constexpr int program_of(int instype) { return instype == kGuitar ? 24 : 0; }

// ---- the metronome: see sound/metronome_kernel.h
// "1/q", or "---" when the quantiser is off.
std::string quant_label(int quant);

// ---- program lines: the seconds format, the add command's play style, recording
// "0.25" style seconds of a millisecond count; "-" first when negative.
std::string ms_to_s(std::int64_t ms);
// Three digits with leading zeros ("5" gives "005").
std::string up3ms(const std::string& s);
// Trailing zeros removed; "0" when nothing remains.
std::string cut_zeros(const std::string& s);
// "PL inst,0,offS,lenS,transp" and "P inst,0,offS,0".
std::string pl_line(int inst, std::int64_t off_ms, const std::string& len, int transp);
std::string p_line(int inst, std::int64_t off_ms);

// What the add command reads besides the instrument.
struct AddSettings {
  int curinst = 1, curoff = 0, curstep = 1000, curlong = 800, curshift = 0, size2M = 4;
  bool shift = false;          // Shift held: only the cursor note, string or row
  bool comments = false;       // guitar: a "//" line before each play part
  bool autoadvance = false;
};
struct AddResult {
  std::vector<std::string> lines;   // written, also those before an error
  int curoff = 0;                   // the offset afterwards
  bool error = false;
  std::string bad_part;             // the part the error names
};
// Follows the play style over the latched notes, frets or drum hits.
AddResult add_notes(const std::string& style, const Instrument& s, const AddSettings& set);

// Recording: start s and duration u in ms snapped to 1/quant of a beat at the tempo (halves to
// even); a duration of 0 becomes one grid step. quant 0 leaves them as they are.
struct RecTimes {
  std::int64_t start = 0, len = 0;
};
RecTimes quantise(std::int64_t start, std::int64_t len, int quant, int tempo);
// Start and duration of a note released at `now`, pressed at `plstart`, recording from
// `recstart` (all wrapping ms ticks). A note pressed before the recording start counts from it.
RecTimes recorded_times(std::uint32_t plstart, std::uint32_t recstart, std::uint32_t now);

// The program's length in ms (at least 1): the latest end of its PL lines (offset + length) and
// P lines (offset + 0.5 s). A field without its "S" keeps the previous line's value.
int program_time_len(const std::vector<std::string>& lines);

}  // namespace noteinput
