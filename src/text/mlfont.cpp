// mlfont: loading, measuring and the code page tables of the one MLF font.
#include "text/mlfont.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/base/file_read.h"
#include "platform/bitmap.h"


namespace mlfont {
bool FontLoaded = false;
std::vector<std::uint8_t> ffb;
std::int32_t fs = 0;
std::int32_t fsh = 0;
std::int32_t horint = 0;
text::MlfGlyphIndex ffp{};

namespace {

// The Cyrillic pairs between Windows-1251 and CP866, in the program's order:
// №, А..Е, Ё, Ж..Я, а..е, ё, ж..п, р..я.
struct Span { int win_first, win_last, dos_first; };
constexpr Span kCyrillic[] = {
    {0xB9, 0xB9, 0xFC}, {0xC0, 0xC5, 0x80}, {0xA8, 0xA8, 0xF0}, {0xC6, 0xDF, 0x86},
    {0xE0, 0xE5, 0xA0}, {0xB8, 0xB8, 0xF1}, {0xE6, 0xEF, 0xA6}, {0xF0, 0xFF, 0xE0},
};

struct CodeTables {
  std::array<unsigned char, 256> to_dos{};
  std::array<unsigned char, 256> to_win{};
};

constexpr CodeTables make_tables() {
  CodeTables t;
  for (int i = 0; i < 256; ++i) t.to_dos[i] = t.to_win[i] = static_cast<unsigned char>(i);
  for (const Span& s : kCyrillic)
    for (int w = s.win_first; w <= s.win_last; ++w) {
      const int d = s.dos_first + (w - s.win_first);
      t.to_dos[w] = static_cast<unsigned char>(d);
      t.to_win[d] = static_cast<unsigned char>(w);
    }
  return t;
}
constexpr CodeTables kTables = make_tables();
static_assert(kTables.to_dos[0xA8] == 0xF0 && kTables.to_win[0xF1] == 0xB8);
static_assert(kTables.to_dos[0xFF] == 0xEF && kTables.to_win[0xAF] == 0xEF);

AnsiString map_bytes(const AnsiString& s, const std::array<unsigned char, 256>& table) {
  std::string out = s.str();
  for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return AnsiString(std::move(out));
}

// The font file whole; false when it cannot be read (a pipe under the name is refused, never
// waited on) or is larger than a font's offsets reach.
bool read_font_file(const AnsiString& fname, std::vector<std::uint8_t>& out) {
  platform::FileReader f(fname.ToUtf8());
  if (!f.ok() || f.size() > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return false;
  out.resize(static_cast<std::size_t>(f.size()));
  return f.read(out.data(), out.size()) == out.size();
}

}  // namespace

void UnloadMLF() {
  ffb.clear();
  ffb.shrink_to_fit();
  fs = 0;
  FontLoaded = false;
  horint = 0;
}

void LoadMLF(const AnsiString& fname) {
  if (FontLoaded) UnloadMLF();
  std::vector<std::uint8_t> image;
  if (!read_font_file(fname, image)) return;
  const text::MlfIndex idx = text::read_mlf_index(image);
  // A record that does not fit ends the walk; the glyphs before it stay usable. Mended: when
  // not even the first record fits, the file is no font (any file passes the height word).
  if (idx.error == text::MlfReadError::NoHeight) return;
  const bool any_glyph = std::any_of(idx.offsets.begin(), idx.offsets.end(), [](std::int32_t p) { return p != 0; });
  if (idx.error == text::MlfReadError::TruncatedRecord && !any_glyph) return;
  ffb = std::move(image);
  fs = static_cast<std::int32_t>(ffb.size());
  fsh = idx.height;
  horint = idx.horint;
  ffp = idx.offsets;
  FontLoaded = true;
}

int Gheight() { return fsh; }
int GetHorInt() { return horint; }

text::MlfFontView font_view() { return text::MlfFontView{ffb, &ffp, fsh}; }

int Glen(const AnsiString& ss, bool bold, bool tm, int db, int gspace) {
  if (!FontLoaded) return 0;
  const AnsiString codes = tm ? DStr(ss) : ss;
  return text::mlf_line_width(font_view(), codes.str(), bold, db, gspace);
}

void Print2G(TBitmap* tbi, const AnsiString& captt, int x, int yy, bool bold, int gspace, int vspace,
             int db, bool tm, TColor colr) {
  if (!FontLoaded || !tbi || tbi->Empty()) return;
  const AnsiString codes = tm ? DStr(captt) : captt;
  // The same bytes as the main window's pixel setter writes: blue, green, red, 0.
  const std::uint32_t pixel = platform::pixel_of(colr);
  text::mlf_draw(font_view(), codes.str(), x, yy, bold, gspace, vspace, db, tbi->Width, tbi->Height,
                 [&](int l, int t, int r, int b) {
                   for (int y = t; y < b; ++y) std::fill(tbi->row32(y) + l, tbi->row32(y) + r, pixel);
                 });
}

AnsiString DStr(const AnsiString& s) { return map_bytes(s, kTables.to_dos); }
AnsiString WStr(const AnsiString& s) { return map_bytes(s, kTables.to_win); }

AnsiString FStr(int cursym) {
  if (cursym < 32 || cursym > 254) return AnsiString();
  if (cursym <= 127) return AnsiString(static_cast<char>(cursym));
  if (cursym >= 176 && cursym <= 223) return AnsiString();   // box-drawing codes
  if (cursym <= 241) return WStr(AnsiString(static_cast<char>(cursym)));
  return AnsiString(static_cast<char>(cursym - 67));
}

int GetAsc(const AnsiString& s) { return s.IsEmpty() ? 0 : static_cast<unsigned char>(s[1]); }

bool GetBit(int chislo, int n) {
  if (n < 0 || n > 31) return false;
  return ((static_cast<std::uint32_t>(chislo) >> n) & 1u) != 0;
}

int ReCirc(int b) { return b < 0 ? b + 256 : b; }

}  // namespace mlfont
