// src/music/engine.h: the music generator's working state and its pure routines: the note
// router, the command language, the script expansion, the sequencer step with its drums and
// accompaniment, and the composer. No Qt, no windows: the generator window mirrors `Controls`
// into its widgets and reads them back; tests drive an Engine directly through recording sinks.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace music {

// Uniform pseudo-random integers: random(n) in 0..n-1, and 0 whenever n <= 0.
class Rng {
public:
  virtual ~Rng() = default;
  virtual int random(int n) = 0;
};

// Where the generator's output goes. Texts are code page 1251.
class Sinks {
public:
  virtual ~Sinks() = default;
  virtual void live(std::uint32_t message) = 0;            // a short message for the MIDI device
  virtual void track(int channel, std::uint8_t byte) = 0;  // one byte of channel 0, 1 or 9's track
  virtual void wbr(const std::string& line) = 0;           // one line of the WBR program
  virtual void status(const std::string& text) = 0;        // the main window's message panel
  virtual void pump() {}                                    // let pending window messages run
};

constexpr int kSongSizeMin = 2, kSongSizeMax = 16;
inline const char* const kFlatCurve = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";

// The controls of the generator window that carry state, with their start values.
struct Controls {
  int smn = -1, san = -1;        // ComboBox1 / ComboBox2 item: melody / accompaniment program, -1 none
  int st = 250;                  // SpinEdit1: step length, ms (no bounds)
  int bar = 8;                   // SpinEdit5: steps per bar, 2..16
  int arc = 1;                   // SpinEdit2: melody range in octaves, 1..5
  int aoc = 0;                   // SpinEdit3: accompaniment octave offset, -5..5
  int transpose = 0;             // SpinEdit4: semitones added to melody and accompaniment
  int sfc = 70;                  // TrackBar4: melody fill 1..100
  int sdv = 100, sav = 110, smv = 127;   // TrackBar3, TrackBar1, TrackBar2: levels 0..127
  int sas = 1;                   // RadioButton1..30: accompaniment style
  int drum_page = 0;             // mg: 0 rock, 1 pop, 2 hiphop, 3 reggae
  std::array<int, 4> rhythm{1, 1, 1, 1};   // ticked rhythm button of each page: 1..11 without 5
  bool ending = false;           // drums5 "Выход"
  bool drums_on = true;          // drumCheckBox
  std::string kit = "0";         // Edit2: drum kit program
  std::string variant = "0";     // Edit3: ending figure variant
  bool sln = false, sfa = false, ifa = false, gfn = false, ana = false, drn = false, ben = false, dau = false;
  bool sln_enabled = true;       // CheckBox7 is enabled exactly while the pattern is off
  bool pattern_on = false;       // CheckBox8
  std::string pattern = "1011011010110110";   // Edit1
  bool vvm_on = true, vva_on = true, vvd_on = true;   // CheckBox12..14
  std::string vvm = kFlatCurve, vva = kFlatCurve, vvd = kFlatCurve;   // Edit4..6
  bool auto_repeat = true, auto_generate = true, random_theme = true;   // CheckBox1, 2, 11
  int theme = -1;                // ComboBox3 item
  std::vector<std::string> source;   // RichEdit3 "Исходник"
  std::vector<std::string> chords;   // RichEdit2 "Подготовленные": one line per bar
  std::vector<std::string> melody;   // RichEdit1 "Мелодия": one line per step
  bool play_enabled = true, stop_enabled = false;   // Button2, Button3
  bool timer1_enabled = false;   // Timer1: the step timer
  int timer1_interval = 250;
  bool timer2_enabled = false;   // Timer2: the 5000 ms pause between songs
};

// The thirteen user settings that shape a composed song (kept in "vrib.ini").
struct Settings {
  int Agenre = 4, Astyle = 3, Asize = 14, Atools = 14, Adrums = 2, Avstup = 2, Akuplet = 1, Bkuplet = 3,
      Apripev = 2, Azakl = 2, randacc = 0, varvol = 2;
};

// Texts of the current interface language that end up in songs, exports and the status line.
struct Texts {
  std::array<std::string, 4> genres{"Rock", "Pop", "Hip-hop", "Reggae"};   // Lg2 99..102
  std::array<std::string, 3> tones{"minor", "normal", "major"};            // 679..681
  std::array<std::string, 8> sections{"/intro",       "/couplet",        "/refrain",   "/fill-intro",
                                      "/couplet repeat", "/refrain repeat", "/fill-outro", "/outro-add.refrain"};
  std::string changing_melody = "//changing melody instrument";   // 1059
  std::string changing_bass = "//changing bass instrument";       // 1061
  std::string to = "//to ";                                        // 1060
};

// The 128 General MIDI program names as the instrument lists show them.
extern const std::array<const char*, 128> kInstruments;
// "<n>. <name>": item n of the instrument lists.
std::string instrument_item(int n);

// Seconds text of a whole number of milliseconds ("1.5", "-1.25", "3").
std::string MsToS(int ms);
std::string Up3Ms(const std::string& s);   // left-pads with "0" to three characters
std::string CutZeros(const std::string& s);   // drops trailing "0"s; an emptied text is "0"
// A number in the general form with up to 15 significant digits, "." as decimal point.
std::string number_text(double v);

class Engine {
public:
  Engine(Sinks& sinks, Rng& rng) : m_sinks(&sinks), m_rng(rng) { reset_tables(); }

  Controls c;
  Settings settings;
  Texts texts;

  // ---- router state
  int saving = 0;                // sink: 0 live, 1 MIDI file tracks, 2 WBR lines
  int last0 = -1, last1 = -1, last9 = -1, lastbank = -1;
  int i = 0;                     // the step to play next
  int lasti0 = 0, lasti1 = 0, lasti9 = 0;   // step of the last event of each track
  int deltamul = 1;              // MIDI ticks per step
  std::array<int, 128> pushnA{}, pushnB{};   // step at which a sounding WBR note began, -1 none
  std::string secoff, seclen;
  int insnum = 0;
  int vv = 1;                    // variable volume: amplitude lines in WBR
  std::array<int, 100> drumsplayed{};
  int drumscount = 0;
  std::string bi = "16";

  // ---- sequencer state
  int startacc = 0;
  bool stop = false;
  int songsize = 8;
  std::string sacc;
  int n1mel = -1;
  int nota = 0;
  std::string gam;
  std::array<int, 8> nacc{-1, -1, -1, -1, -1, -1, -1, -1};   // n1acc..n8acc
  int genre = 0, funny = 0;
  std::array<double, 16> vol0int{}, vol1int{}, vol9int{};
  std::uint32_t midimsg = 0;
  std::vector<std::string> coms;
  std::vector<int> comi;

  void reset_tables();

  // ---- router (router.cpp)
  void PlayNote(int chan, int note, int vol);
  void StopNote(int chan, int note);
  void ChangeBank(int banknum);
  void InstrumentChange(int channel);   // ComboBox1Change (0) and ComboBox2Change (1)
  void SaveCurTime(int chan);
  void SaveVal7(std::uint32_t val, int chan);
  void MIDIshutup();                     // controller 123 on channels 0, 1, 9 (live)
  void ShortMessage(std::uint32_t m);    // a live message, remembered in midimsg

  // ---- commands (commands.cpp)
  void MakeCommand(const std::string& addp);

  // ---- expansion (expansion.cpp)
  void Expand();                         // Button1Click

  // ---- sequencer (sequencer.cpp)
  void Play();                           // Button2Click
  void RequestStop();                    // Button3Click
  void Step();                           // Timer1Timer
  void PauseOver();                      // Timer2Timer
  void Silence();                        // the silencing of the current sink

  // ---- drums and accompaniment (drums.cpp, accompaniment.cpp)
  void DrumStage();
  void AccompanimentStage();

  // ---- composer (composer.cpp)
  void Compose(int item);                // ComboBox3Change for item 0..5

  // ---- exports (exports.cpp)
  void PrepareExport();                  // the preparation both exports share

  int random(int n) { return m_rng.random(n); }
  Sinks& sinks() { return *m_sinks; }
  // Routes output elsewhere while an export replays the song; returns the sinks before.
  Sinks* swap_sinks(Sinks* s) {
    Sinks* old = m_sinks;
    m_sinks = s;
    return old;
  }

private:
  void close_wbr_note(int chan, int note, int start);
  void melody_of_bar(int root, const int* scale, bool first_line, std::string& previous,
                     int first_root, char first_letter, const int* first_scale);
  void set_volume_curve(const std::string& digits, std::array<double, 16>& curve, std::string& text, bool& on);
  void composer_random_song();
  void composer_theme(int item);

  Sinks* m_sinks;
  Rng& m_rng;
};

// Texts of the WBR export's comment lines (1045, 1048, 1049, 1050, 1062, 1063).
struct WbrTexts {
  std::string melody = "//melody instrument", bass = "//bass instrument", drums = "//noise drums",
              start = "//start", structure = "//structure:", size = "//size ";
};

// Writes the expanded song as a Standard MIDI File (format 1, four tracks, 48 ticks a quarter)
// to `target` (a UTF-8 path), replaying every step into track files beside it. The track files
// get unique names, are created exclusively and removed on every way out. Throws
// std::runtime_error naming the file that could not be written.
void write_midi_file(Engine& e, const std::string& target);
// The WBR program of the expanded song, its "N" line first and "X" last.
std::vector<std::string> wbr_program(Engine& e, const WbrTexts& texts);
// Length in milliseconds (at least 1) of the notes placed by "PL" and "P" lines.
int program_time_len(const std::vector<std::string>& lines);
// Microseconds per quarter note of a step length: 4 steps a quarter, held to 1..16777215.
std::uint32_t tempo_of(int st);

// Scale tables: semitone offsets of the seven degrees.
using Scale = std::array<int, 7>;
constexpr Scale kMagorGamma{0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinorGamma{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kSeptGamma{0, 2, 4, 5, 7, 8, 10};
constexpr Scale kSeptMinorGamma{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kSixGamma{0, 2, 4, 5, 7, 8, 9};
constexpr Scale kSixMinorGamma{0, 2, 3, 5, 7, 8, 9};

// The chord type of a chord text: a later match among "m", "7", "m7", "6", "m6" wins (case
// matters); "" is major.
std::string chord_type(const std::string& head);
const Scale& scale_of(const std::string& type);
// A whole decimal number with an optional sign; false for anything else, an overflow included.
bool parse_int(const std::string& s, int& out);
// MIDI note of a root letter C..B in octave 5 (either case), 0 for any other character.
int letter_value(char c);

}  // namespace music
