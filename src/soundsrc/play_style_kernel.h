// src/soundsrc/play_style_kernel.h: the note input window's play-style presets, its play-style
// files (WPS piano, WGS guitar, WDS drums) as text, and the program its test play hands to the
// sound editor. Pure: the form reads its state once, calls these, writes back once.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "soundsrc/note_input_kernel.h"

namespace noteinput {

// ---- presets: list menus 63 (piano), 62 (guitar) and 64 (drums), items 3 and on
// The play style of a piano or guitar preset item; nullopt for an item that is no preset.
std::optional<std::string> piano_preset(int item);
std::optional<std::string> guitar_preset(int item);
struct DrumPreset {
  int size1 = 0, size2 = 0;                    // grid length A and cells per step B
  std::array<uint256, kDrumRows> rows{};       // the hits
};
std::optional<DrumPreset> drum_preset(int item);

// ---- files: one value per line, each line ended by CR LF
std::string wps_text(const std::string& style, const Instrument& s);   // style, latched notes 0..maxnote
std::string wgs_text(const std::string& style, const Instrument& s);   // style, six frets
std::string wds_text(const std::string& style, const Instrument& s, int size1, int size2);

// The lines of a file: split at LF with a CR before it dropped; a last line without its end
// counts, an end at the very end opens no further line.
std::vector<std::string> file_lines(std::string_view text);
// A line as a 32-bit decimal (spaces around allowed, a sign allowed); nullopt when it is none.
std::optional<std::int32_t> line_number(std::string_view line);

// What a file gave, in reading order; bad_line (1-based) is the first line that should have
// been a number and is not (or is missing), 0 when the file was read whole. The fields before
// it are read, the ones from it on are not.
struct WpsRead {
  std::string style;
  std::vector<int> notes;   // notes 0..127 to latch; numbers outside are left out
  int bad_line = 0;
};
struct WgsRead {
  std::string style;
  std::vector<int> frets;   // in string order, as many as were read; -1 none (also for any fret outside 0..20)
  int bad_line = 0;
};
struct WdsRead {
  std::string style;
  std::optional<int> size1, size2;   // held to 1..256 and 1..64
  bool rows_read = false;            // both sizes read: the rows below replace the grid
  std::array<uint256, kDrumRows> rows{};   // cell i - 1 hit when character i is "1"; missing cells empty
  int bad_line = 0;
};
WpsRead read_wps(std::string_view text);
WgsRead read_wgs(std::string_view text);
WdsRead read_wds(std::string_view text);

// ---- test play
// The hidden program: the header "N 44100,16,1,<length>S" with the instruments of the
// instrument type (the triangle 1, or the nine noise drums curinst..curinst + 8), then the
// window's lines with PL and SA moved to instrument 1 and P lines of other instruments emptied.
std::vector<std::string> test_play_program(int instype, int curinst, int len_ms, const std::vector<std::string>& lines);

}  // namespace noteinput
