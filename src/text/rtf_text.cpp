/*
 * Builds complete RTF documents as byte strings from code page 866 text, character tables and
 * picture brightness. Each RTF generator starts with the header of its dialect, appends encoded
 * bytes with "\par " after each line, and closes the group with "}"; the header's fonts and code
 * page must therefore agree with the byte encoders. ASCII art takes three steps: brightness_grid
 * reduces pixels to elements, ascii_art_rows turns elements into code page 866 rows, and rows_rtf
 * encodes those. Nothing is kept between calls, and randomness comes in through the caller's below
 * function.
 */
#include "text/rtf_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/base/cp1251.h"
#include "platform/base/cp866.h"
#include "text/fast_sr.h"

namespace text {
namespace {
std::string hex_upper(int b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\'%02X", b & 0xFF);
  return buf;
}
std::string hex_lower(int b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\'%02x", b & 0xFF);
  return buf;
}

// The graphic symbols that code page 866 shows for the control bytes.
char32_t shown_in_866(unsigned char b) {
  // The index is the byte itself, so byte 13 gives 9834, a note, and not a line break.
  static constexpr char32_t kControls[32] = {0,    9786, 9787, 9829, 9830, 9827, 9824, 8226, 9688, 9675, 9689,
                                             9794, 9792, 9834, 9835, 9788, 9658, 9668, 8597, 8252, 182,  167,
                                             9644, 8616, 8593, 8595, 8594, 8592, 8735, 8596, 9650, 9660};
  if (b < 32) return kControls[b];
  if (b == 127) return 8962;
  return cp866::to_unicode(b);
}

std::string unicode_escape(char32_t c) { return "\\u" + std::to_string(static_cast<unsigned long>(c)) + "?"; }

std::string encode_shown(char32_t c) {
  // A negative result means that code page 1251 has no such character. Only then is the longer
  // Unicode escape used; the short form relies on the \ansicpg1251 of the unicode header.
  const int w = cp1251::from_unicode(c);
  if (w >= 0) return hex_lower(w);
  return unicode_escape(c);
}
}  // namespace

std::string rtf_header(Dialect d) {
  if (d == Dialect::oem)
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
           "{\\f2\\fmodern\\fcharset204{\\*\\fname Courier New;}Courier New Cyr;}{\\f3\\fswiss\\fcharset204 Tahoma;}"
           "{\\f4\\fswiss\\fcharset255 Terminal;}{\\f5\\fswiss\\fcharset1 Tahoma;}{\\f6\\fswiss\\fcharset1 Tahoma;}"
           "{\\f7\\fmodern\\fcharset204{\\*\\fname Courier New;}Courier New Cyr;}{\\f8\\fswiss\\fcharset1 MS Sans "
           "Serif;}}"
           "{\\colortbl\\red0\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue128;}"
           "\\deflang1033\\pard\\plain\\f4\\fs26\\cf0 ";
  return "{\\rtf1\\fbidis\\ansi\\ansicpg1251\\deff0\\deflang1049\\deflangfe1049{\\fonttbl{\\f0\\fmodern\\fprq1"
         "\\fcharset204{\\*\\fname Courier New;}Courier New CYR;}}\r{\\colortbl ;\\red0\\green0\\blue0;}\r"
         "\\viewkind4\\uc1\\pard\\ltrpar\\nowidctlpar\\cf1\\lang1033\\f0\\fs26 ";
}

std::string byte_to_old_rtf(unsigned char a) {
  // Line feed yields nothing because the carriage return already ends the paragraph, so a CR LF
  // pair gives a single "\par ".
  if (a == 0 || a == 10 || a == 255) return {};
  if (a == 9) return "\\tab ";
  if (a == 13) return "\\par ";
  // Printable bytes are written as hex too, so a backslash or brace in the text cannot be taken
  // for RTF syntax.
  return hex_upper(a);
}

std::string byte_to_new_rtf(unsigned char a) {
  switch (a) {
    case 0: case 10: case 255: return {};
    case 9: return "\\tab ";
    case 13: return "\\par ";
    case 7: return "\\bullet ";
    case 92: return "\\\\";
    case 123: return "\\{";
    case 125: return "\\}";
    default: break;
  }
  if (a >= 32 && a <= 126) return std::string(1, char(a));
  // The Cyrillic letters of 128 to 175 lie in the same order in code page 1251, 64 places higher:
  // 0x80 becomes 0xC0. The remaining small letters, 224 to 239, are only 16 places apart: 0xE0
  // becomes 0xF0.
  if (a >= 128 && a <= 175) return hex_upper(a + 64);
  if (a >= 224 && a <= 239) return hex_upper(a + 16);
  // What is left are the control bytes, 127, the box-drawing range and 240 to 254, which need a
  // lookup by Unicode value.
  return encode_shown(shown_in_866(a));
}

std::string byte_to_rtf(Dialect d, unsigned char a) { return d == Dialect::oem ? byte_to_old_rtf(a) : byte_to_new_rtf(a); }

std::string unicode_table_rtf() {
  std::string s = rtf_header(Dialect::unicode) + "\\par ";
  s.reserve(2047 * 32 * 9);
  // Starting at k = 1 skips the control characters: the first code is 32 and the last is 2047 * 32
  // + 31 = 65535.
  for (int k = 1; k <= 2047; ++k) {
    for (int i = 0; i < 32; ++i) s += "\\u" + std::to_string(32 * k + i) + "?";
    s += "\\par ";
  }
  return s + "}";
}

std::string template_rtf(Dialect d) {
  using Line = std::vector<int>;   // bytes; -1 is a blank
  std::vector<Line> lines;
  // The parentheses matter: they ask for n copies of 32, while braces would make a list of the two
  // numbers n and 32.
  const auto sp = [](int n) { return Line(std::size_t(n), 32); };
  const auto cat = [](std::initializer_list<Line> parts) {
    Line l;
    for (const Line& p : parts) l.insert(l.end(), p.begin(), p.end());
    return l;
  };
  lines.push_back({});
  // From here to the row that ends in 0xBC, four box sets stand in two by two blocks, with corners
  // and junctions spaced apart and the plain line pieces between the blocks. The byte values are
  // code page 866.
  lines.push_back(cat({{0xDA, 32, 0xC2, 32, 0xBF}, sp(5), {0xD5, 32, 0xD1, 32, 0xB8}}));
  lines.push_back({});
  lines.push_back(cat({{0xC3, 32, 0xC5, 32, 0xB4}, sp(2), {0xB3}, sp(2), {0xC6, 32, 0xD8, 32, 0xB5}}));
  lines.push_back({});
  lines.push_back(cat({{0xC0, 32, 0xC1, 32, 0xD9}, sp(5), {0xD4, 32, 0xCF, 32, 0xBE}}));
  lines.push_back(cat({sp(2), {0xC4}, sp(9), {0xCD}}));
  lines.push_back(cat({{0xD6, 32, 0xD2, 32, 0xB7}, sp(5), {0xC9, 32, 0xCB, 32, 0xBB}}));
  lines.push_back({});
  lines.push_back(cat({{0xC7, 32, 0xD7, 32, 0xB6}, sp(2), {0xBA}, sp(2), {0xCC, 32, 0xCE, 32, 0xB9}}));
  lines.push_back({});
  lines.push_back(cat({{0xD3, 32, 0xD0, 32, 0xBD}, sp(5), {0xC8, 32, 0xCA, 32, 0xBC}}));
  lines.push_back({});
  // A space takes the place of byte 0, so the row still has sixteen columns and the codes below
  // line up.
  Line l14{32};
  for (int b = 1; b <= 0x0F; ++b) l14.push_back(b);
  lines.push_back(l14);
  Line l15;
  for (int b = 0x10; b <= 0x1F; ++b) l15.push_back(b);
  lines.push_back(l15);
  for (int start = 0x20; start < 0x100; start += 16) {
    Line l;
    for (int b = start; b < start + 16; ++b) l.push_back(b);
    if (start == 0x70 && d == Dialect::oem) l.pop_back();   // ends at 7E
    if (start == 0xF0) l.back() = 32;                       // a space instead of FF
    lines.push_back(l);
  }
  lines.push_back({});
  if (d == Dialect::unicode) lines.push_back({});

  std::string s = rtf_header(d);
  for (const Line& line : lines) {
    for (int b : line) {
      if (d == Dialect::oem) {
        // Tab, line feed and carriage return become a space here, so the row keeps its sixteen
        // columns.
        if (b == 0x09 || b == 0x0A || b == 0x0D) s += ' ';
        else if (b == 0xA0) s += "\\~";
        else if (b == '\\' || b == '{' || b == '}') s += std::string("\\") + char(b);
        else if (b >= 0x20 && b < 0x7F) s += char(b);
        else s += hex_upper(b);
      } else {
        // These three bytes are shown as their graphic symbols. byte_to_new_rtf would turn them
        // into a tab, nothing and a paragraph end, which would break the row.
        if (b == 0x09) s += unicode_escape(9675);
        else if (b == 0x0A) s += unicode_escape(9689);
        else if (b == 0x0D) s += unicode_escape(9834);
        else s += byte_to_new_rtf(static_cast<unsigned char>(b));
      }
    }
    s += "\\par ";
  }
  return s + "}";
}

// The result is raw bytes with no RTF header or escapes, unlike the other tables here.
std::string windows_table() {
  std::string s;
  for (int start = 0x20; start < 0x100; start += 16) {
    for (int b = start; b < start + 16; ++b) s += char(b);
    s += "\r\n";
  }
  return s;
}

std::string dos_text_rtf(std::string_view bytes, Dialect d) {
  std::string s = rtf_header(d);
  s.reserve(s.size() + bytes.size() * 4 + 2);
  int column = 0;
  // No byte has the value -1, so a line feed at the very start counts as a lone one and ends a
  // line.
  int previous = -1;
  for (const char c : bytes) {
    const unsigned char ch = static_cast<unsigned char>(c);
    // A line feed after a carriage return goes to the last branch instead, where both encoders
    // return an empty string for it. "a", CR, LF, "b" thus gives one "\par ".
    if (ch == 10 && previous != 13) {
      s += "\\par ";
      column = 0;
    } else if (ch == 9) {
      // The stop is always beyond the current column: column 3 goes to 8 with 5 spaces, and column
      // 8 goes to 16 with 8.
      const int stop = (column / 8) * 8 + 8;
      s.append(std::size_t(stop - column), ' ');
      column = stop;
    } else {
      const std::string e = byte_to_rtf(d, ch);
      s += e;
      if (ch == 13) column = 0;
      else if (!e.empty()) ++column;
    }
    previous = ch;
  }
  return s + "}";
}

// Rows are requested from top to bottom, once each, and a returned pointer is not used after the
// next request, so the caller may reuse a single line buffer.
Grid brightness_grid(int width, int height, int e, const std::function<const std::uint32_t*(int)>& row) {
  Grid g;
  if (e <= 0 || width <= 0 || height <= 0) return g;
  g.width = width / e;
  g.height = height / e;
  if (g.width == 0 || g.height == 0) {
    g.width = g.height = 0;
    return g;
  }
  g.v.assign(std::size_t(g.width) * std::size_t(g.height), 0);
  std::vector<long long> r(std::size_t(g.width)), gr(std::size_t(g.width)), b(std::size_t(g.width));
  const long long area = static_cast<long long>(e) * e;
  for (int y = 0; y < g.height; ++y) {
    std::fill(r.begin(), r.end(), 0);
    std::fill(gr.begin(), gr.end(), 0);
    std::fill(b.begin(), b.end(), 0);
    for (int j = 0; j < e; ++j) {
      const std::uint32_t* line = row(y * e + j);
      // The limit is g.width * e and not width, which keeps x / e inside the sums. A picture 10
      // wide with e = 3 has 3 elements, and its last column is ignored.
      for (int x = 0; x < g.width * e; ++x) {
        const std::uint32_t p = line[x];
        r[std::size_t(x / e)] += (p >> 16) & 0xFF;
        gr[std::size_t(x / e)] += (p >> 8) & 0xFF;
        b[std::size_t(x / e)] += p & 0xFF;
      }
    }
    for (int x = 0; x < g.width; ++x) {
      // Each channel is averaged and truncated by itself, then the three count equally: pure red
      // gives (255 + 0 + 0) / 3 = 85.
      const long long rr = r[std::size_t(x)] / area, gg = gr[std::size_t(x)] / area, bb = b[std::size_t(x)] / area;
      g.v[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] = int((rr + gg + bb) / 3);
    }
  }
  return g;
}

namespace {
unsigned char level_char(int level) {
  // Level 0 is the darkest and gets the full block; level 4 is a space, so the page itself
  // supplies the light.
  static constexpr unsigned char kLevels[5] = {219, 178, 177, 176, 32};
  return kLevels[std::clamp(level, 0, 4)];
}
int simple_level(int v) {
  if (v <= 50) return 0;
  if (v <= 101) return 1;
  if (v <= 152) return 2;
  if (v <= 203) return 3;
  return 4;
}
// Random dithering between neighbouring levels. The position inside a band of 64 is the chance of
// moving up: v = 100 has k = 1 and remainder 36, so it gives level 2 in 36 of 64 draws and level 1
// otherwise. v = 0 always stays at level 0. Each call uses exactly one draw.
int super_level(int v, const std::function<int(int)>& below) {
  const int k = v < 64 ? 0 : v < 128 ? 1 : v < 192 ? 2 : 3;
  return below(64) < v - 64 * k ? k + 1 : k;
}

struct Template {
  std::uint16_t ink;   // bit i-1 for cell ci
  unsigned char ch;
};
// Cells are numbered 1 to 9 row by row from the top left, so 5 is the centre. cells({3, 5, 7}),
// the rising diagonal, is 4 + 16 + 64 = 84.
constexpr std::uint16_t cells(std::initializer_list<int> cs) {
  std::uint16_t m = 0;
  for (int c : cs) m = std::uint16_t(m | (1u << (c - 1)));
  return m;
}
// The first entry must stay the blank, because best_template takes its character as the starting
// choice and never scores its mask. The order of the others also matters, as it settles ties.
constexpr Template kSymbolic[] = {{0, 32},
                                  {cells({3, 5, 7}), '/'},
                                  {cells({1, 5, 9}), '\\'},
                                  {cells({1, 3, 5, 7, 9}), 'X'},
                                  {cells({4, 5, 6}), '-'},
                                  {cells({2, 5, 8}), '|'},
                                  {cells({2, 4, 5, 6, 8}), '+'},
                                  {0x1FF, '|'}};
constexpr Template kPseudo[] = {{0, 32},
                                {cells({5, 6, 8}), 218},
                                {cells({4, 5, 6, 8}), 194},
                                {cells({4, 5, 8}), 191},
                                {cells({2, 5, 6, 8}), 195},
                                {cells({2, 4, 5, 6, 8}), 197},
                                {cells({2, 4, 5, 8}), 180},
                                {cells({2, 5, 6}), 192},
                                {cells({2, 4, 5, 6}), 193},
                                {cells({2, 4, 5}), 217},
                                {cells({2, 5, 8}), 179},
                                {cells({4, 5, 6}), 196},
                                {cells({4, 5, 6, 7, 8, 9}), 220},
                                {cells({1, 2, 3, 4, 5, 6}), 223},
                                {cells({1, 2, 4, 5, 7, 8}), 221},
                                {cells({2, 3, 5, 6, 8, 9}), 222},
                                {0x1FF, 219}};

// Picks the character whose ink best fits the 3 x 3 neighbourhood of (x, y). Neighbours beyond the
// grid repeat the nearest edge element, so border elements need no special case.
template <std::size_t N>
unsigned char best_template(const Grid& g, int x, int y, const Template (&ts)[N]) {
  int c[9];
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i)
      c[(j + 1) * 3 + (i + 1)] = g.at(std::clamp(x + i, 0, g.width - 1), std::clamp(y + j, 0, g.height - 1));
  // The blank is rated by the centre alone, nine times over, and not by the sum of the cells. On
  // an even area of 128 it scores 1152 against 1143 for full ink and wins; at 127 full ink wins
  // with 1152 to 1143.
  int best = 9 * c[4];
  unsigned char ch = ts[0].ch;
  for (std::size_t t = 1; t < N; ++t) {
    int score = 0;
    // Inked cells gain from darkness and bare cells from light, so a perfect fit reaches 9 * 255 =
    // 2295.
    for (int k = 0; k < 9; ++k) score += (ts[t].ink >> k) & 1 ? 255 - c[k] : c[k];
    if (score >= best) {   // a later template wins a tie
      best = score;
      ch = ts[t].ch;
    }
  }
  return ch;
}
}  // namespace

// The draws from below follow the order of the elements, so a repeatable source gives a repeatable
// picture. A method outside 0 to 7 returns no rows.
std::vector<std::string> ascii_art_rows(const Grid& g, int method, const std::function<int(int)>& below) {
  std::vector<std::string> rows;
  // One text row covers two grid rows, with the upper and lower element sharing a character. With
  // an odd height the last grid row is left out: height 5 gives 2 rows.
  const auto pairs = [&](auto&& per) {
    for (int y = 0; y + 1 < g.height; y += 2) {
      std::string row;
      for (int x = 0; x < g.width; ++x) row += char(per(g.at(x, y), g.at(x, y + 1)));
      rows.push_back(std::move(row));
    }
  };
  const auto every = [&](auto&& per) {
    for (int y = 0; y < g.height; ++y) {
      std::string row;
      for (int x = 0; x < g.width; ++x) per(row, x, y);
      rows.push_back(std::move(row));
    }
  };
  // The blocks draw the dark part: a light top over a dark bottom gives 220, the lower half block.
  const auto halves = [](bool top_light, bool bottom_light) -> unsigned char {
    if (!top_light && !bottom_light) return 219;
    if (top_light && !bottom_light) return 220;
    if (!top_light && bottom_light) return 223;
    return 32;
  };
  switch (method) {
    case 0: pairs([&](int t, int b) { return halves(t > 127, b > 127); }); break;
    case 1:
      pairs([&](int t, int b) {
        // An element of brightness t is light in t of 256 draws. The halves draw separately, so
        // two equal elements can still come out different.
        const bool tl = below(256) < t;
        const bool bl = below(256) < b;
        return halves(tl, bl);
      });
      break;
    // One grid row is one text row here, so each character is doubled to make up for its narrow
    // shape.
    case 2: every([&](std::string& r, int x, int y) { r.append(2, char(level_char(simple_level(g.at(x, y))))); }); break;
    case 3:
      every([&](std::string& r, int x, int y) { r.append(2, char(level_char(super_level(g.at(x, y), below)))); });
      break;
    case 4:
      every([&](std::string& r, int x, int y) {
        // Unlike method 3, each of the two characters has its own draw, so the pair may show two
        // neighbouring levels and the grain is finer.
        r += char(level_char(super_level(g.at(x, y), below)));
        r += char(level_char(super_level(g.at(x, y), below)));
      });
      break;
    case 5:
      pairs([&](int t, int b) -> unsigned char {
        const int lt = simple_level(t), lb = simple_level(b);
        // Half blocks are kept for the strongest contrast, level 4 against level 0. Other pairs
        // are shaded by their mean: 200 and 100 give 150, which is level 2 and character 177.
        if (lt == 4 && lb == 0) return 220;
        if (lt == 0 && lb == 4) return 223;
        return level_char(simple_level((t + b) / 2));
      });
      break;
    case 6: every([&](std::string& r, int x, int y) { r += char(best_template(g, x, y, kSymbolic)); }); break;
    case 7: every([&](std::string& r, int x, int y) { r += char(best_template(g, x, y, kPseudo)); }); break;
    default: break;
  }
  return rows;
}

std::string rows_rtf(const std::vector<std::string>& rows, Dialect d) {
  std::string s = rtf_header(d);
  for (const std::string& row : rows) {
    for (char c : row) s += byte_to_rtf(d, static_cast<unsigned char>(c));
    s += "\\par ";
  }
  return s + "}";
}
}  // namespace text

namespace text {
std::string oem_save_replacements(const std::string& rtf) {
  // Each word stands first with its trailing space, which belongs to the control word as its
  // delimiter. If the bare form were replaced first, that space would be left behind as visible
  // text.
  static const char* const kWords[][2] = {
      {"\\lquote ", "\\'91"},    {"\\lquote", "\\'91"},    {"\\rquote ", "\\'92"},  {"\\rquote", "\\'92"},
      {"\\ldblquote ", "\\'93"}, {"\\ldblquote", "\\'93"}, {"\\rdblquote ", "\\'94"}, {"\\rdblquote", "\\'94"},
      {"\\bullet ", "\\'95"},    {"\\bullet", "\\'95"},    {"\\endash ", "\\'96"},  {"\\endash", "\\'96"},
      {"\\emdash ", "\\'97"},    {"\\emdash", "\\'97"}};
  const auto replace_all = [](const std::string& piece) {
    AnsiString s(piece);
    for (const auto& w : kWords) s = Lg2::FastSR(s, w[0], w[1], rfReplaceAll);
    return s.str();
  };
  std::string out;
  std::string piece;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    // Backslashes are taken in pairs from the left. Of three before "lquote ", the first two are
    // copied as they are and the third starts a real control word, which is replaced. With only
    // two, the next piece begins with plain "lquote " and stays unchanged.
    if (rtf[i] == '\\' && i + 1 < rtf.size() && rtf[i + 1] == '\\') {
      out += replace_all(piece) + "\\\\";
      piece.clear();
      ++i;
    } else {
      piece += rtf[i];
    }
  }
  // The text after the last escaped backslash is still waiting in piece and has to be converted
  // here.
  return out + replace_all(piece);
}
}  // namespace text
