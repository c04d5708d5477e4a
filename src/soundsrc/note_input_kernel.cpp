// The note input window's instrument: sets, keys, cursor moves, chords and label texts.
#include "soundsrc/note_input_kernel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <cmath>
#include <cstdlib>

#include "sound/files/bank_kernel.h"

namespace noteinput {

// Works on a copy, so the caller must store the result. Position 70 is bit 6 of word 1; a position
// outside 0..255 leaves the set unchanged.
uint256 SetBit(uint256 a, int bitpos, int bitval) {
  if (bitpos < 0 || bitpos > 255) return a;
  const std::uint64_t mask = std::uint64_t{1} << (bitpos % 64);
  if (bitval == 1) a.w[std::size_t(bitpos / 64)] |= mask;
  else a.w[std::size_t(bitpos / 64)] &= ~mask;
  return a;
}

int GetBit(const uint256& a, int bitpos) {
  if (bitpos < 0 || bitpos > 255) return 0;
  return int((a.w[std::size_t(bitpos / 64)] >> (bitpos % 64)) & 1u);
}

bool any_bit(const uint256& a, int last) {
  for (int k = 0; k <= last && k <= 255; ++k) {
    if (GetBit(a, k)) return true;
  }
  return false;
}

void reset_keys(Instrument& s) {
  // Every note a key can give, not only those up to maxnote: a held note above the cursor's
  // range would otherwise stay latched after a reset.
  s.pushed = pushkey{};
  s.guitpushed.fill(-1);
  s.drumpushed.fill(uint256{});
}

std::string note_name(int n) {
  if (n < 0) return std::string();
  std::string r = banks::kNoteNames[std::size_t(n % 12)];
  r += n < 12 ? std::string("-") : std::to_string((n - 12) / 12);
  return r;
}

// Semitones from the base chosen by note_of_key, from -12 to 18. Some keys share a note: 'A' and
// 188 both give 0.
int note_key_offset(int vk) {
  switch (vk) {
    case 'Z': return -12;
    case '2': return -11;
    case 'X': return -10;
    case '3': return -9;
    case 'C': return -8;
    case 'V': return -7;
    case '5': return -6;
    case 'B': return -5;
    case '6': return -4;
    case 'N': return -3;
    case '7': return -2;
    case 'M': return -1;
    case 'A': case 188: return 0;
    case 'W': case '9': return 1;
    case 'S': case 190: return 2;
    case 'E': case '0': return 3;
    case 'D': case 191: return 4;
    case 'F': return 5;
    case 'T': case 187: return 6;
    case 'G': return 7;
    case 'Y': return 8;
    case 'H': return 9;
    case 'U': return 10;
    case 'J': return 11;
    case 'K': return 12;
    case 'O': return 13;
    case 'L': return 14;
    case 'P': return 15;
    case 186: return 16;
    case 222: return 17;
    case 221: return 18;
    default: return kNoKey;
  }
}

int drum_row_of_key(int vk) {
  for (int r = 0; r < kDrumRows; ++r) {
    if (kDrumTable[std::size_t(r)].key == vk) return r;
  }
  return -1;
}

// Drum keys have fixed notes, whatever the cursor. For the others the base is the cursor's note
// rounded down to its octave: from 64 the base is 60, so 'Z' gives 48 and 'K' 72. -1 stands for a
// key without a note or a note outside 0..kNotes - 1.
int note_of_key(const Instrument& s, int vk) {
  if (s.instype == kDrums) {
    const int row = drum_row_of_key(vk);
    return row < 0 ? -1 : kDrumTable[std::size_t(row)].note;
  }
  const int off = note_key_offset(vk);
  if (off == kNoKey) return -1;
  int base = 0;
  if (s.instype == kPiano) {
    base = (s.curpos / 12) * 12;
  } else {
    const int str = s.curstring >= 0 && s.curstring < kStrings ? s.curstring : 0;
    base = ((kStringz[std::size_t(str)] + 60 + s.curpos) / 12) * 12;
  }
  const int note = off + base;
  return note < 0 || note >= kNotes ? -1 : note;
}

// Moves the view just far enough: with startpos 48, 20 visible keys and the cursor at 70, startpos
// becomes 51 and 70 is the last visible key.
void scroll_to_cursor(Instrument& s, int view_keys) {
  if (s.curpos >= s.startpos + view_keys) s.startpos = s.curpos - view_keys + 1;
  if (s.curpos < s.startpos) s.startpos = s.curpos;
}

void clamp_after_resize(Instrument& s, int view_keys) {
  const int lowest = s.instype == kGuitar ? -1 : 0;
  if (s.curpos < lowest) s.curpos = lowest;
  if (s.instype == kPiano && s.curpos < s.startpos) s.startpos = s.curpos;
  if (s.curpos > s.maxnote) s.curpos = s.maxnote;
  if (s.curpos >= s.startpos + view_keys) s.startpos = s.curpos - view_keys + 1;
}

namespace {
void move_piano(Instrument& s, int delta, int view_keys) {
  s.curpos += delta;
  if (s.curpos > s.maxnote) s.curpos = s.maxnote;
  if (s.curpos < 0) s.curpos = 0;
  scroll_to_cursor(s, view_keys);
}
}  // namespace

void set_drum_length(Instrument& s, int length) {
  s.maxnote = length - 1;
  // std::clamp needs an upper bound no lower than the lower one; a length of 0 gives maxnote -1,
  // and max turns the bound into 0.
  s.curpos = std::clamp(s.curpos, 0, std::max(0, s.maxnote));
}

// Takes the four arrows independently, so several may act in one call. The result counts the
// arrows handled, not the actual moves: up on a piano changes nothing and still counts.
int move_cursor(Instrument& s, const Arrows& a, int view_keys, int size2M) {
  const int big = a.shift ? 12 : 1;
  const int cell = a.shift ? (size2M > 0 ? size2M : 1) : 1;
  int moves = 0;
  // The second remainder keeps the index non-negative: from 0, one step up with a count of 6 gives
  // -1, then 5.
  const auto step_string = [&s](int d, int count) { s.curstring = ((s.curstring + d) % count + count) % count; };
  if (a.right) {
    ++moves;
    if (s.instype == kPiano) {
      move_piano(s, big, view_keys);
    } else if (s.instype == kGuitar) {
      s.curpos += big;
      if (s.curpos > s.maxnote) s.curpos = s.maxnote;
      if (s.curpos < -1) s.curpos = -1;
    } else {
      s.curpos += cell;
      // Overshooting wraps to column 0 and drops the excess: with maxnote 15, a step of 4 from 14
      // gives 0, not 2.
      if (s.curpos > s.maxnote) s.curpos = 0;
    }
  }
  if (a.left) {
    ++moves;
    if (s.instype == kPiano) {
      move_piano(s, -big, view_keys);
    } else if (s.instype == kGuitar) {
      if (s.curpos == 0 && a.ctrl) {
        s.curpos = -1;
      } else if (s.curpos >= 0) {
        s.curpos -= big;
        if (s.curpos < 0) s.curpos = 0;
      }
      if (s.curpos > s.maxnote) s.curpos = s.maxnote;
    } else {
      s.curpos -= cell;
      if (s.curpos < 0) s.curpos = s.maxnote;
    }
  }
  if (a.up) {
    ++moves;
    if (s.instype == kGuitar) step_string(-1, kStrings);
    if (s.instype == kDrums) step_string(-1, kDrumRows);
  }
  if (a.down) {
    ++moves;
    if (s.instype == kGuitar) step_string(1, kStrings);
    if (s.instype == kDrums) step_string(1, kDrumRows);
  }
  return moves;
}

// Piano notes come in rising order, which the digits of a style count on; with no key pressed the
// cursor's note stands in. Guitar notes run from the last string to the first, and shift keeps the
// cursor's string alone. Drums give an empty list.
std::vector<int> chord_notes(const Instrument& s, bool shift) {
  std::vector<int> notes;
  if (s.instype == kPiano) {
    for (int n = 0; n <= s.maxnote && n < kNotes; ++n) {
      if (s.pushed.pressed[std::size_t(n)]) notes.push_back(n);
    }
    if (notes.empty() && s.curpos >= 0 && s.curpos < kNotes) notes.push_back(s.curpos);
    return notes;
  }
  if (s.instype != kGuitar) return notes;
  bool any = false;
  for (int f : s.guitpushed) any = any || f >= 0;
  const int str = s.curstring >= 0 && s.curstring < kStrings ? s.curstring : 0;
  if (!any) {
    const int n = kStringz[std::size_t(str)] + 60 + s.curpos;
    if (n >= 0 && n < kNotes) notes.push_back(n);
    return notes;
  }
  for (int i = kStrings - 1; i >= 0; --i) {
    const int fret = s.guitpushed[std::size_t(i)];
    if (fret < 0 || (shift && i != str)) continue;
    notes.push_back(kStringz[std::size_t(i)] + 60 + fret);
  }
  return notes;
}

std::string thousandths_text(std::int64_t m) {
  std::string r = std::to_string(m / 1000);
  int rest = int(m % 1000);
  if (rest != 0) {
    // Adding 1000 keeps the leading zeros: 1050 leaves 50, which becomes "1050", then "050" and,
    // without its last zero, "05", giving 1.05.
    std::string digits = std::to_string(1000 + std::abs(rest)).substr(1);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    r += "." + digits;
  }
  return r;
}

// Builds a style for add_notes: drum rows 1 to 9, then a delay of one measure. Sizes 3 and 4 give
// "123456789-0.75D".
std::string drum_style(int size1M, int size2M) {
  const double len = double(size1M) / double(size2M > 0 ? size2M : 1) * 1000.0;
  return "123456789-" + thousandths_text(std::int64_t(std::floor(len))) + "D";
}

std::string cursor_label(const Instrument& s, int size2M) {
  if (s.instype == kDrums) {
    const int b = size2M > 0 ? size2M : 1;
    return std::to_string(s.curpos / b + 1) + ":" + std::to_string(s.curpos % b + 1) + " (" +
           std::to_string(s.curpos + 1) + ")";
  }
  if (s.instype == kGuitar) {
    if (s.curpos < 0) return std::string();
    const int str = s.curstring >= 0 && s.curstring < kStrings ? s.curstring : 0;
    return std::to_string(str + 1) + ":" + std::to_string(s.curpos) + " (" +
           note_name(kStringz[std::size_t(str)] + 60 + s.curpos) + ")";
  }
  return note_name(s.curpos);
}

int piano_key_width(int height) {
  const int nh = height - 52;
  return nh > 300 ? nh / 10 : 30;
}

PianoKey piano_key(int a, int startpos, int nw) {
  // -1 marks a black key, which returns with just its x0..x1 band set.
  static constexpr int kWhiteIndex[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
  PianoKey k;
  k.x0 = (a - startpos) * nw;
  k.x1 = k.x0 + nw;
  const int m = ((a % 12) + 12) % 12;
  if (kWhiteIndex[m] < 0) return k;
  k.white = true;
  // White key g spans g * nw * 12 / 7 onwards; one division keeps whole results exact.
  const auto white_edge = [nw](int g) { return int(std::floor(double(g) * nw * 12 / 7)); };
  const int g = (a / 12) * 7 + kWhiteIndex[m];
  k.lx0 = white_edge(g) - startpos * nw;
  k.lx1 = white_edge(g + 1) - startpos * nw;
  // Seven equal white keys do not line up with twelve equal columns, so E and F are shifted to
  // share an edge. With nw = 30 and startpos 0, the lowest E has its column end at 150 and its
  // wide part at 154; d is 4, h is 2, and both ends move to 152, where F begins.
  const int d = std::abs(5 * nw - white_edge(3));
  const int h = d / 2;
  if (m == 4) {   // E: its right edge meets F's left edge in both bands
    k.x1 += h;
    k.lx1 += h - d;
  } else if (m == 5) {
    k.x0 += h;
    k.lx0 += h - d;
  }
  return k;
}

std::string quant_label(int quant) { return quant == 0 ? "---" : "1/" + std::to_string(quant); }

std::string up3ms(const std::string& s) { return s.size() >= 3 ? s : std::string(3 - s.size(), '0') + s; }

std::string cut_zeros(const std::string& s) {
  std::string r = s;
  while (!r.empty() && r.back() == '0') r.pop_back();
  return r.empty() ? "0" : r;
}

std::string ms_to_s(std::int64_t ms) {
  const std::uint64_t a = ms < 0 ? std::uint64_t(0) - std::uint64_t(ms) : std::uint64_t(ms);
  std::string r = (ms < 0 ? "-" : "") + std::to_string(a / 1000);
  // Padding must come before the zeros are cut: 50 ms becomes "050" and then "05", whereas the
  // bare "50" would read as half a second.
  if (a % 1000 != 0) r += "." + cut_zeros(up3ms(std::to_string(a % 1000)));
  return r;
}

std::string pl_line(int inst, std::int64_t off_ms, const std::string& len, int transp) {
  return "PL " + std::to_string(inst) + ",0," + ms_to_s(off_ms) + "S," + len + "S," + std::to_string(transp);
}

std::string p_line(int inst, std::int64_t off_ms) { return "P " + std::to_string(inst) + ",0," + ms_to_s(off_ms) + "S,0"; }

namespace {
std::vector<std::string> split_style(const std::string& style) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : style) {
    if (c == '-') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // Pushed even when empty, as is the text between two dashes; add_notes skips empty parts before
  // kind_of looks at the last character.
  parts.push_back(cur);
  return parts;
}

char kind_of(const std::string& part) { return char(std::toupper(static_cast<unsigned char>(part.back()))); }

// The number before a "D" or "L" part's last character, with "." as the separator.
std::optional<double> part_number(const std::string& part) {
  const std::string t = part.substr(0, part.size() - 1);
  if (t.empty()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be a number: "1.5xD" fails, and isfinite turns away the "inf" and "nan"
  // that from_chars accepts.
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::int64_t floor_ms(double v) { return std::int64_t(std::floor(v)); }
}  // namespace

// Turns a style into program lines, part by part from left to right, with off as the running time.
// In "1-1D-2" on the piano with curstep 500, the lowest chord note falls at curoff and the second
// 500 ms later. Digits pick piano notes, strings or drum rows; a part that cannot be read ends the
// run.
AddResult add_notes(const std::string& style, const Instrument& s, const AddSettings& set) {
  AddResult r;
  std::int64_t off = set.curoff;
  double delays = 0;
  const std::string default_len = ms_to_s(std::max(set.curlong, 1));
  const std::vector<int> chord = s.instype == kPiano ? chord_notes(s, false) : std::vector<int>{};
  const std::vector<std::string> parts = split_style(style);
  // The lines made before the bad part stay in the result, and curoff is the time reached.
  auto fail = [&](const std::string& part) {
    r.error = true;
    r.bad_part = part;
    r.curoff = int(off);
    return r;
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) continue;
    const char kind = kind_of(part);
    if (kind == 'D' || kind == 'L') {
      const std::optional<double> n = part_number(part);
      if (!n) return fail(part);
      // A length part moves the time on just as a delay does.
      off += floor_ms(double(set.curstep) * *n);
      delays += *n;
      continue;
    }
    // the notes' length: from the next "L" part, else the default
    std::string len = default_len;
    // The nearest L part ahead wins, even past further notes or delays, so one length can serve
    // several note parts.
    for (std::size_t k = i + 1; k < parts.size(); ++k) {
      if (parts[k].empty() || kind_of(parts[k]) != 'L') continue;
      const std::optional<double> n = part_number(parts[k]);
      if (!n) return fail(part);
      len = ms_to_s(floor_ms(*n * double(set.curstep)));
      break;
    }
    std::int64_t shift = 0;
    if (s.instype == kGuitar && set.comments) r.lines.push_back("//" + part);
    for (char c : part) {
      const bool digit = c >= '0' && c <= '9';
      const int d = c - '0';
      if (s.instype == kDrums) {
        if (!digit || d < 1 || d > kDrumRows) return fail(part);
        const int j = d - 1;
        for (int k = 0; k <= s.maxnote && k < 256; ++k) {
          if (!GetBit(s.drumpushed[std::size_t(j)], k)) continue;
          // Column k as a fraction of the step: curstep 500, size2M 4 and column 6 give 750 ms.
          shift = floor_ms(double(set.curstep) / double(set.size2M > 0 ? set.size2M : 1) * k);
          if (!set.shift || j == s.curstring) r.lines.push_back(p_line(set.curinst + j, off + shift));
        }
      } else if (s.instype == kGuitar) {
        if (!digit || d < 1 || d > kStrings) return fail(part);
        const int j = d - 1;
        const int fret = s.guitpushed[std::size_t(j)];
        // An unpressed string adds no shift, while a pressed one filtered out by set.shift still
        // does, which keeps the timing of the strum.
        if (fret < 0) continue;
        if (!set.shift || j == s.curstring) {
          r.lines.push_back(pl_line(j * s.singleguit + set.curinst, off + shift, len, kStringz[std::size_t(j)] + fret));
        }
        shift += set.curshift;
      } else {
        const bool whole = c == 'A' || c == 'a' || c == '0';
        if (!whole && !digit) return fail(part);
        // Digit n is the n-th lowest chord note. A digit past the end of the chord writes nothing
        // but still takes its place in time.
        const std::size_t from = whole ? 0 : std::size_t(d - 1), to = whole ? chord.size() : std::size_t(d);
        if (whole || from < chord.size()) {
          for (std::size_t k = from; k < to; ++k) {
            if (!set.shift || chord[k] == s.curpos) r.lines.push_back(pl_line(set.curinst, off + shift, len, chord[k] - 60));
            shift += set.curshift;
          }
        } else {
          shift += set.curshift;
        }
      }
    }
  }
  // Floored once over the summed delays, while off is floored at each part: three delays of 0.333
  // at curstep 500 move off by 498 and curoff by 499.
  r.curoff = set.autoadvance ? int(set.curoff + floor_ms(double(set.curstep) * delays)) : set.curoff;
  return r;
}

RecTimes quantise(std::int64_t start, std::int64_t len, int quant, int tempo) {
  RecTimes t{start, len};
  if (quant <= 0) return t;
  // One grid step in ms: tempo 120 and quant 4 give 125. A start of 300 then goes to 250, and a
  // length of 40 would round to 0, so it becomes one step.
  const double q = 60000.0 / (double(clamp_tempo(tempo)) * double(quant));
  auto snap = [q](std::int64_t v) { return floor_ms(q * std::nearbyint(double(v) / q)); };   // ties to even
  t.start = snap(start);
  t.len = snap(len);
  if (t.len == 0) t.len = floor_ms(q);
  return t;
}

RecTimes recorded_times(std::uint32_t plstart, std::uint32_t recstart, std::uint32_t now) {
  // signed distances over the wrapping tick count
  const auto since_rec = std::int32_t(plstart - recstart);
  // A note held since before the recording counts from the recording's start: with recstart 1000,
  // plstart 900 and now 1500, the result is 0 and 500. The signed differences hold while the
  // counts lie less than 2^31 apart.
  const std::uint32_t from = since_rec < 0 ? recstart : plstart;
  const auto len = std::int32_t(now - from);
  return {std::int64_t(std::int32_t(from - recstart)), std::int64_t(std::max(len, 0))};
}

namespace {
// The number of a field ending in "S" or "s".
std::optional<double> seconds_field(std::string f) {
  while (!f.empty() && f.front() == ' ') f.erase(f.begin());
  while (!f.empty() && f.back() == ' ') f.pop_back();
  if (f.size() < 2 || (f.back() != 'S' && f.back() != 's')) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size() - 1, v);
  if (ec != std::errc() || end != f.data() + f.size() - 1 || !std::isfinite(v)) return std::nullopt;
  return v;
}
}  // namespace

int program_time_len(const std::vector<std::string>& lines) {
  // Declared outside the loop, so a start or length that is missing or unreadable keeps the value
  // of an earlier line.
  double start = 0, length = 0;
  std::int64_t best = 1;
  for (const std::string& line : lines) {
    const bool pl = line.rfind("PL ", 0) == 0, p = line.rfind("P ", 0) == 0;
    if (!pl && !p) continue;
    std::vector<std::string> fields{""};
    for (char c : line.substr(pl ? 3 : 2)) {
      if (c == ',') fields.emplace_back();
      else fields.back() += c;
    }
    if (fields.size() > 2)
      if (const auto v = seconds_field(fields[2])) start = *v;
    if (p) length = 0.5;
    else if (fields.size() > 3)
      if (const auto v = seconds_field(fields[3])) length = *v;
    const double end = std::trunc((start + length) * 1000.0);
    // The cap at 2e9 keeps the result within int; best starts at 1, so even an empty program has a
    // length.
    if (end > double(best)) best = end > 2e9 ? std::int64_t(2e9) : std::int64_t(end);
  }
  return int(best);
}

}  // namespace noteinput
