// The note input window's instrument: sets, keys, cursor moves, chords and label texts.
#include "soundsrc/note_input_kernel.h"

#include <cmath>
#include <cstdlib>

#include "soundsrc/bank_kernel.h"

namespace noteinput {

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

int move_cursor(Instrument& s, const Arrows& a, int view_keys, int size2M) {
  const int big = a.shift ? 12 : 1;
  const int cell = a.shift ? (size2M > 0 ? size2M : 1) : 1;
  int moves = 0;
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
    std::string digits = std::to_string(1000 + std::abs(rest)).substr(1);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    r += "." + digits;
  }
  return r;
}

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

}  // namespace noteinput
