// Play-style presets, the WPS, WGS and WDS files, and the test-play program of the note input window.
#include "soundsrc/play_style_kernel.h"

#include <charconv>
#include <cstddef>

namespace noteinput {

namespace {
// The position in the table is the menu position: item 3 gives the first entry, so reordering the
// rows changes what the menu items do. The strings are handed out as they are and are not parsed
// here.
constexpr const char* kPianoPresets[] = {
    "A-1D",
    "2-0.25L-34-0.25L-1-0.25L-34-0.25L",
    "1-0.25D-2-0.25D-3-0.25D-4-0.25D-3-0.25D-4-0.25D-3-0.25D-2-0.25D",
};
constexpr const char* kGuitarPresets[] = {
    "654321-1D",
    "654321-0.5L-123456-0.5L",
    "6543-0.5L-4321-0.25L-6543-0.5L-5432-0.25L-4321-0.5L",
    "5-0.25L-321-0.25L-4-0.25L-321-0.25L",
    "5-0.25D-3-0.25D-2-0.25D-3-0.25D-1-0.25D-2-0.25D-3-0.25D-2-0.25D",
    "5-0.25D-3-0.25D-21-0.25D-3-0.25D-4-0.25D-3-0.25D-21-0.25D-3-0.25D",
    "5-0.25L-3-0.125L-5-0.25L-5-0.125L-2-0.25L-5-0.25L-1-0.125L-5-0.25L-5-0.125L-2-0.25L",
    "5-0.25L-3-0.125L-5-0.25L-5-0.125L-3-0.25L-5-0.25L-3-0.125L-5-0.25L-5-0.125L-3-0.25L",
    "5-0.25L-321-0.25L-321-0.25L-4-0.25L-321-0.25L-321-0.25L",
    "5-0.25D-3-0.25D-2-0.25D-1-0.25D-2-0.25D-3-0.25D",
};

// Rows in the drum table's order (bass drum, acoustic snare, hand clap, electric snare, pedal
// hi-hat, open pedal hi-hat, tom, crash, ride): the hit cells separated by spaces.
struct DrumPresetText {
  // a and b become size1 and size2. The cell numbers in rows count from 0 and stay below a, so the
  // preset with 6 cells goes up to 5.
  int a, b;
  const char* rows[kDrumRows];
};
constexpr DrumPresetText kDrumPresets[] = {
    {8, 4, {"0 4", "2 6", "", "", "1 3 5", "7", "", "", ""}},
    {16, 4, {"0 4 5 8 9 11 13", "2 6 10 14", "", "", "0 2 4 6 8 10 12 14", "", "", "", ""}},
    {64, 32, {"0 8 24 29 32 40 56", "", "16 48", "16 48", "", "", "", "", ""}},
    {64, 32, {"0 8 24 29 36 41 56", "", "16 48", "16 48", "", "", "", "", ""}},
    {64, 32, {"0 8 40 45", "16 48", "16 48", "", "", "", "", "", ""}},
    {6, 3, {"0", "", "", "3", "1 4", "2 5", "", "", ""}},
};
// Items 0 to 2 of the menus are commands handled by the form, so a preset's table index is its
// item minus 3.
constexpr int kFirstPreset = 3;
// The highest fret accepted, itself included; read_wgs turns anything above it into -1.
constexpr int kMaxFret = 20;

// N is deduced from the table, so the range check follows when a row is added. Items below 3, the
// -1 of a cancelled menu among them, give nullopt before the table is indexed.
template <std::size_t N>
std::optional<std::string> preset_of(const char* const (&table)[N], int item) {
  if (item < kFirstPreset || item - kFirstPreset >= int(N)) return std::nullopt;
  return std::string(table[item - kFirstPreset]);
}

const std::string kEnd = "\r\n";
}  // namespace

std::optional<std::string> piano_preset(int item) { return preset_of(kPianoPresets, item); }
std::optional<std::string> guitar_preset(int item) { return preset_of(kGuitarPresets, item); }

// Turns each row's text into bits. For "0 4" the space stores cell 0, and the 4 is still pending
// when the characters run out.
std::optional<DrumPreset> drum_preset(int item) {
  if (item < kFirstPreset || item - kFirstPreset >= int(std::size(kDrumPresets))) return std::nullopt;
  const DrumPresetText& t = kDrumPresets[item - kFirstPreset];
  DrumPreset p;
  p.size1 = t.a;
  p.size2 = t.b;
  for (int r = 0; r < kDrumRows; ++r) {
    const std::string_view cells = t.rows[r];
    int cell = 0;
    // Tells a pending number from none. Without it an empty row would set cell 0, since cell
    // starts at 0.
    bool any = false;
    for (char c : cells) {
      if (c == ' ') {
        if (any) p.rows[std::size_t(r)] = SetBit(p.rows[std::size_t(r)], cell, 1);
        cell = 0;
        any = false;
      } else {
        cell = cell * 10 + (c - '0');
        any = true;
      }
    }
    // No space follows the last number, so it is stored here.
    if (any) p.rows[std::size_t(r)] = SetBit(p.rows[std::size_t(r)], cell, 1);
  }
  return p;
}

// Writes the notes in ascending order. The loop is bounded by maxnote and by kNotes, the latter
// keeping the index inside pressed should maxnote be larger.
std::string wps_text(const std::string& style, const Instrument& s) {
  std::string t = style + kEnd;
  for (int n = 0; n <= s.maxnote && n < kNotes; ++n)
    if (s.pushed.pressed[std::size_t(n)]) t += std::to_string(n) + kEnd;
  return t;
}

// A string without a fret is written too, as its negative value, because read_wgs finds each
// string by its line position.
std::string wgs_text(const std::string& style, const Instrument& s) {
  std::string t = style + kEnd;
  for (int f : s.guitpushed) t += std::to_string(f) + kEnd;
  return t;
}

// The sizes come before the rows because read_wds needs size1 to know how many characters of a row
// count. With size1 = 8 and cells 0 and 4 hit, the row is "10001000".
std::string wds_text(const std::string& style, const Instrument& s, int size1, int size2) {
  std::string t = style + kEnd + std::to_string(size1) + kEnd + std::to_string(size2) + kEnd;
  for (const uint256& row : s.drumpushed) {
    for (int i = 0; i < size1; ++i) t += GetBit(row, i) ? '1' : '0';
    t += kEnd;
  }
  return t;
}

// "a\r\n\r\nb" gives "a", an empty line and "b", while an empty text gives no lines at all.
std::vector<std::string> file_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    // Worked out before end is replaced by the text's size, since after that a missing LF could no
    // longer be told apart.
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    from = next;
  }
  return lines;
}

std::optional<std::int32_t> line_number(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  // std::from_chars takes a minus but no plus, so a plus is removed first.
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  if (line.empty()) return std::nullopt;
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), v);
  // The error code covers a line without digits and one beyond 32 bits, such as 3000000000; the
  // end check refuses trailing characters, as in "12a".
  if (ec != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return v;
}

namespace {
// Line k (0-based) of the file, or empty past its end, as a text file reads.
std::string_view line_at(const std::vector<std::string>& lines, std::size_t k) {
  return k < lines.size() ? std::string_view(lines[k]) : std::string_view();
}
}  // namespace

// Takes as many note lines as the file holds. An empty line among them is no number and stops the
// reading, with the notes before it kept. An empty text gives an empty style and no error.
WpsRead read_wps(std::string_view text) {
  WpsRead r;
  const std::vector<std::string> lines = file_lines(text);
  r.style = std::string(line_at(lines, 0));
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::optional<std::int32_t> n = line_number(lines[k]);
    if (!n) {
      // k counts from 0 and bad_line from 1, so the first line after the style is reported as 2.
      r.bad_line = int(k) + 1;
      return r;
    }
    // Mended: a number outside the notes the window holds latches nothing.
    if (*n >= 0 && *n < kNotes) r.notes.push_back(*n);
  }
  return r;
}

// Wants exactly kStrings fret lines: a missing one reads as empty and is reported, and lines
// beyond them are ignored. A style with three frets gives three entries and bad_line 5.
WgsRead read_wgs(std::string_view text) {
  WgsRead r;
  const std::vector<std::string> lines = file_lines(text);
  r.style = std::string(line_at(lines, 0));
  for (std::size_t k = 1; k <= std::size_t(kStrings); ++k) {
    const std::optional<std::int32_t> f = line_number(line_at(lines, k));
    if (!f) {
      r.bad_line = int(k) + 1;
      return r;
    }
    // Mended: a fret off the neck would sound a note the transposition cannot carry.
    r.frets.push_back(*f >= 0 && *f <= kMaxFret ? *f : -1);
  }
  return r;
}

// Each value is stored as soon as it is read. If the second size is bad, size1 is set, size2 stays
// empty and rows_read stays false, so the caller can apply just what was found.
WdsRead read_wds(std::string_view text) {
  WdsRead r;
  const std::vector<std::string> lines = file_lines(text);
  r.style = std::string(line_at(lines, 0));
  const std::optional<std::int32_t> a = line_number(line_at(lines, 1));
  if (!a) {
    r.bad_line = 2;
    return r;
  }
  // Mended: the sizes are held to the size dialog's limits, which the grid relies on.
  r.size1 = clamp_size_a(*a);
  const std::optional<std::int32_t> b = line_number(line_at(lines, 2));
  if (!b) {
    r.bad_line = 3;
    return r;
  }
  r.size2 = clamp_size_b(*b);
  r.rows_read = true;
  // A missing row line is no error here, unlike a missing size: it reads as empty and leaves the
  // row without hits.
  for (int row = 0; row < kDrumRows; ++row) {
    const std::string_view cells = line_at(lines, std::size_t(3 + row));
    // Mended: a row shorter than the grid leaves its missing cells empty.
    for (int i = 0; i < *r.size1 && i < int(cells.size()); ++i)
      if (cells[std::size_t(i)] == '1') r.rows[std::size_t(row)] = SetBit(r.rows[std::size_t(row)], i, 1);
  }
  return r;
}

namespace {
// The noise drums of the test play, by row: LN tail, ST tail (none when empty), SF tail.
struct NoiseDrum {
  // Each tail is appended directly after other text in test_play_program, so it has to bring its
  // own leading comma.
  const char* ln;
  const char* st;
  const char* sf;
};
constexpr NoiseDrum kNoiseDrums[kDrumRows] = {
    {",1,0.5,0.001S", ",-66", ",0.001S,0.032S"},  {",1,0.5,0.008S", ",-48", ",0.001S,0.128S"},
    {",1,0.5,0.004S", ",-36", ",0.001S,0.032S"},  {",1,0.5,0.008S", ",-40", ",0.001S,0.064S"},
    {",1,0.2,0.012S", "", ",0.001S,0.011S"},      {",1,0.3,0.24S", "", ",0.01S,0.23S"},
    {",1,0.5,0.0015S", ",-60", ",0.001S,0.048S"}, {",1,0.5,0.24S", ",-6", ",0.01S,0.33S"},
    {",1,0.3,0.30S", ",-2", ",0.03S,0.27S"},
};

// Changes only a to z, so bytes of other characters pass unaltered. The result serves for
// comparing; lines that are kept go out in their own case.
std::string upper_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// "PL 1" or "SA 1" followed by the line from its first comma on.
std::string to_instrument_1(const std::string& head, const std::string& line) {
  const std::size_t comma = line.find(',');
  return head + (comma == std::string::npos ? std::string() : line.substr(comma));
}
}  // namespace

// Each window line yields exactly one output line: a P line of another instrument is emptied and
// not removed, so the lines keep their distance from one another.
std::vector<std::string> test_play_program(int instype, int curinst, int len_ms, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.push_back("N 44100,16,1," + ms_to_s(len_ms) + "S");
  // 64-bit instrument numbers: curinst may be near the top of the 32-bit range
  const std::int64_t first = curinst;
  if (instype == kDrums) {
    for (int row = 0; row < kDrumRows; ++row) {
      const std::string n = std::to_string(first + row);
      const NoiseDrum& d = kNoiseDrums[row];
      // For row 0 and curinst 40 this gives "LN 40,44100,16,1,0.5,0.001S".
      out.push_back("LN " + n + ",44100," + "16" + d.ln);
      if (*d.st) out.push_back("ST " + n + d.st);
      out.push_back("SF " + n + d.sf);
    }
  } else {
    out.push_back("LT 1,44100,16,1,0.16,0.5");
    out.push_back("SF 1,0.01S,0.02S");
  }
  for (const std::string& line : lines) {
    const std::string up = upper_ascii(line);
    if (starts_with(up, "PL ")) {
      out.push_back(to_instrument_1("PL 1", line));
    } else if (starts_with(up, "SA ")) {
      out.push_back(to_instrument_1("SA 1", line));
    } else if (starts_with(up, "P ")) {
      bool ours = false;
      // The comma in the prefix makes the number match whole, so "P 40," does not accept "P 401,".
      for (int row = 0; row < kDrumRows && !ours; ++row) ours = starts_with(up, "P " + std::to_string(first + row) + ",");
      out.push_back(ours ? line : std::string());
    } else {
      out.push_back(line);
    }
  }
  return out;
}

}  // namespace noteinput
