/*
 * Builds font source text from letter bitmaps and supplies what goes into it: edited letters, code
 * lists and extra widths. It touches no disk and keeps no changing state; letters and callbacks
 * come in, values go out. Both text builders write a header and then an SN block of 0/1 rows per
 * letter. Unless letter 0 is packed as an ordinary one, a 16-wide SN0 block ends the text, with
 * the extra width in its first row.
 */
#include "text/letter_files.h"

#include <algorithm>

namespace text {
namespace {
// Pixels outside the letter become '0', so a letter lower than the font height is padded with
// empty rows instead of being read past its end.
void row_line(std::string& out, const Letter& l, int y, int width) {
  for (int x = 0; x < width; ++x) out += x < l.width && y < l.height && l.at(x, y) ? '1' : '0';
  out += "\r\n";
}

Letter blank(int w, int h) { return Letter{w, h, std::vector<unsigned char>(std::size_t(w) * std::size_t(h), 0)}; }
}  // namespace

// Swaps the two low bytes and writes bit 0 first: 3 becomes 0x0300, so the ninth and tenth
// characters are '1'. Bits above the low 16 are lost.
std::string extra_width_row(int e) {
  const int swapped = ((e & 0xFF) << 8) | ((e >> 8) & 0xFF);
  std::string row;
  for (int j = 0; j < 16; ++j) row += (swapped >> j) & 1 ? '1' : '0';
  return row;
}

// Inverse of extra_width_row: column 8 gives bit 0 and column 0 gives bit 8. A letter of another
// width carries no extra width and yields 0.
int extra_width_of(const Letter& closing) {
  if (closing.width != 16 || closing.height < 1) return 0;
  int e = 0;
  for (int i = 0; i < 16; ++i)
    if (closing.at(i, 0)) e |= 1 << ((i + 8) % 16);
  return e;
}

Letter closing_letter(int e, int h) {
  Letter l = blank(16, std::max(1, h));
  const std::string row = extra_width_row(e);
  for (int i = 0; i < 16; ++i) l.ink[std::size_t(i)] = row[std::size_t(i)] == '1';
  return l;
}

std::vector<std::pair<int, int>> copy_pairs(int item) {
  static const std::vector<std::pair<int, int>> kLatinToCyrillic = {
      {65, 128}, {66, 130}, {67, 145}, {69, 133}, {69, 240}, {72, 141}, {75, 138}, {77, 140}, {79, 142}, {80, 144}, {84, 146},
      {88, 149}, {97, 160}, {99, 225}, {101, 165}, {101, 241}, {103, 164}, {111, 174}, {112, 224}, {120, 229}, {121, 227}};
  std::vector<std::pair<int, int>> out;
  switch (item) {
    case 0: return kLatinToCyrillic;
    case 1:
      // Codes 69 and 101 each have two targets in the table; dropping 240 and 241 leaves one
      // source for each when the pairs are reversed.
      for (const auto& [from, to] : kLatinToCyrillic)
        if (to != 240 && to != 241) out.emplace_back(to, from);
      return out;
    case 2:
    case 3:
      for (int c = 65; c <= 90; ++c) out.emplace_back(c, c + 32);
      for (int c = 128; c <= 143; ++c) out.emplace_back(c, c + 32);
      for (int c = 144; c <= 159; ++c) out.emplace_back(c, c + 80);
      out.emplace_back(240, 241);
      if (item == 3)
        for (auto& p : out) std::swap(p.first, p.second);
      return out;
    default: return out;
  }
}

// Direction 1 means horizontal only, 2 vertical only, anything else both; operations 0 to 7 ignore
// it. The result is empty for an unknown operation, a divisor below 1 or a size that falls to 0,
// such as width 3 divided by 4.
std::optional<Letter> process_letter(const Letter& in, int operation, int direction, int v,
                                     const std::function<int(int)>& below) {
  const int w = in.width, h = in.height;
  const bool horizontal = direction != 2, vertical = direction != 1;
  int nw = w, nh = h, dx = 0, dy = 0;
  switch (operation) {
    case 0: nh = h + v; dy = v; break;
    case 1: nh = h + v; break;
    case 2: nw = w + v; dx = v; break;
    case 3: nw = w + v; break;
    case 4: nh = h - v; dy = -v; break;
    case 5: nh = h - v; break;
    case 6: nw = w - v; dx = -v; break;
    case 7: nw = w - v; break;
    case 8: if (horizontal) nw = w * v; if (vertical) nh = h * v; break;
    case 9: if (v <= 0) return std::nullopt; if (horizontal) nw = w / v; if (vertical) nh = h / v; break;
    case 10: break;
    case 11:
      // Adding 2 * v columns leaves 2 * v + 1 possible places for the picture, hence the bound
      // passed to below.
      if (horizontal) { nw = w + 2 * v; dx = below(2 * v + 1); }
      if (vertical) { nh = h + 2 * v; dy = below(2 * v + 1); }
      break;
    default: return std::nullopt;
  }
  if (nw <= 0 || nh <= 0) return std::nullopt;
  Letter out = blank(nw, nh);
  if (operation == 8 || operation == 9) {   // stretched over the whole picture, nearest pixel
    // Each target pixel is mapped back to a source pixel: width 5 halved gives 2 columns, taken
    // from 0 and 5 / 2 = 2.
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        out.ink[std::size_t(y) * std::size_t(nw) + std::size_t(x)] = in.at(int(static_cast<long long>(x) * w / nw), int(static_cast<long long>(y) * h / nh));
    return out;
  }
  if (operation == 10) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int sx = horizontal ? w - 1 - x : x, sy = vertical ? h - 1 - y : y;
        out.ink[std::size_t(y) * std::size_t(w) + std::size_t(x)] = in.at(sx, sy);
      }
    return out;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int tx = x + dx, ty = y + dy;
      if (tx >= 0 && ty >= 0 && tx < nw && ty < nh) out.ink[std::size_t(ty) * std::size_t(nw) + std::size_t(tx)] = in.at(x, y);
    }
  return out;
}

// With skipped set, letter 0 is packed like the others and e is not used. The first letter found
// sets the height for all; with none found the header holds zeros.
std::string pack_source(const std::array<std::optional<Letter>, 256>& letters, bool skipped, int e) {
  int first = -1, last = 0;
  for (int c = skipped ? 0 : 1; c < 256; ++c)
    if (letters[std::size_t(c)]) {
      if (first < 0) first = c;
      last = c;
    }
  const int h = first < 0 ? 0 : letters[std::size_t(first)]->height;
  if (first < 0) first = 0;
  std::string s = "SS" + std::to_string(first) + "\r\nFS" + std::to_string(last) + "\r\nGY" + std::to_string(h) + "\r\n";
  for (int c = first; c <= last; ++c) {
    if (!letters[std::size_t(c)] || (c == 0 && !skipped)) continue;
    const Letter& l = *letters[std::size_t(c)];
    s += "SN" + std::to_string(c) + "\r\n";
    for (int y = 0; y < h; ++y) row_line(s, l, y, l.width);
  }
  if (!skipped) {
    s += "SN0\r\n" + extra_width_row(e) + "\r\n";
    for (int y = 1; y < h; ++y) s += "0000000000000000\r\n";
  }
  return s;
}

std::vector<std::pair<int, int>> creator_codes(bool symbolic, bool without_english, bool without_russian) {
  std::vector<std::pair<int, int>> out;
  if (symbolic) {
    for (int c = 32; c <= 255; ++c) out.emplace_back(c, c);
    return out;
  }
  for (int c = 32; c <= (without_english ? 64 : 127); ++c) out.emplace_back(c, c);
  if (!without_russian) {
    for (int c = 128; c <= 175; ++c) out.emplace_back(c, c + 64);
    for (int c = 224; c <= 239; ++c) out.emplace_back(c, c + 16);
    out.emplace_back(240, 0xA8);   // Ё
    out.emplace_back(241, 0xB8);   // ё
  }
  // These codes map to a lower run: 242 takes 175 and 254 takes 187.
  for (int c = 242; c <= 254; ++c) out.emplace_back(c, c - 67);
  return out;
}

std::vector<int> measured_codes(bool symbolic, bool without_english, bool without_russian) {
  std::vector<int> out;
  for (int i = 32; i <= 255; ++i) {
    if (!symbolic && ((without_english && i >= 65 && i <= 127) || (without_russian && i >= 128 && i <= 241))) continue;
    out.push_back(i);
  }
  return out;
}

// The margins are shared by all codes and only grow, so each code starts from the widest found so
// far. Growth stops once the edge column is empty or limit is reached.
Extras measure_extras(const std::vector<int>& codes, const std::function<Letter(int, int, int)>& render, int limit) {
  Extras e;
  const auto column_has_ink = [](const Letter& l, int x) {
    if (x < 0 || x >= l.width) return false;
    for (int y = 0; y < l.height; ++y)
      if (l.at(x, y)) return true;
    return false;
  };
  for (const int code : codes) {
    while (e.left < limit && column_has_ink(render(code, e.left, e.right), 0)) ++e.left;
    while (e.right < limit) {
      const Letter l = render(code, e.left, e.right);
      if (!column_has_ink(l, l.width - 1)) break;
      ++e.right;
    }
  }
  // A margin of a single column is dropped; 2 and more are kept.
  if (e.left == 1) e.left = 0;
  if (e.right == 1) e.right = 0;
  return e;
}

std::string creator_source(int h, const std::vector<std::pair<int, Letter>>& glyphs, int e) {
  std::string s = "SS32\r\nFS255\r\nGY" + std::to_string(h) + "\r\n";
  for (const auto& [code, l] : glyphs) {
    s += "SN" + std::to_string(code) + "\r\n";
    for (int y = 0; y < h; ++y) row_line(s, l, y, l.width);
  }
  s += "SN0\r\n" + extra_width_row(e) + "\r\n";
  for (int y = 1; y < h; ++y) s += "0000000000000000\r\n";
  return s;
}
}  // namespace text
