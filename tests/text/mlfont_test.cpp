// mlfont: loading the one font, measuring and drawing text with it, and the code page tables.
#include "text/mlfont.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "text/mlf_test_font.h"

#include <fstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "text/mlf_render.h"

using Bytes = std::vector<std::uint8_t>;

namespace {
using mlf_test::kFont;

// Keeps the one global font out of the other tests' way.
struct FontGuard {
  ~FontGuard() { mlfont::UnloadMLF(); mlfont::fsh = 0; }
};

class MlfontFile : public testing::Test {
protected:
  std::string write(const std::string& name, const Bytes& b) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return path;
  }
  QTemporaryDir dir;
  FontGuard guard;
};

// Draws through the kernel into a character picture: '#' ink, '.' untouched.
std::vector<std::string> draw(const std::string& codes, int x, int y, bool bold, int gspace, int vspace,
                              int db, int w, int h) {
  std::vector<std::string> art(std::size_t(h), std::string(std::size_t(w), '.'));
  text::mlf_draw(mlfont::font_view(), codes, x, y, bold, gspace, vspace, db, w, h,
                 [&](int l, int t, int r, int b) {
                   for (int yy = t; yy < b; ++yy)
                     for (int xx = l; xx < r; ++xx) art[std::size_t(yy)][std::size_t(xx)] = '#';
                 });
  return art;
}
}  // namespace

TEST_F(MlfontFile, LoadsAndUnloads) {
  mlfont::LoadMLF(AnsiString(write("a.mlf", kFont)));
  ASSERT_TRUE(mlfont::FontLoaded);
  EXPECT_EQ(mlfont::Gheight(), 3);
  EXPECT_EQ(mlfont::GetHorInt(), -2);
  EXPECT_EQ(mlfont::fs, 26);
  EXPECT_EQ(mlfont::ffp['A'], 2);
  mlfont::UnloadMLF();
  EXPECT_FALSE(mlfont::FontLoaded);
  EXPECT_EQ(mlfont::GetHorInt(), 0);
  EXPECT_EQ(mlfont::Gheight(), 3);   // the height stays
  EXPECT_EQ(mlfont::Glen("A", false, false, 1, 0), 0);
}

TEST_F(MlfontFile, FailedLoadLeavesNoFont) {
  const std::string good = write("a.mlf", kFont);
  const std::string bad = write("bad.mlf", Bytes{0x03});
  // Any file has a height word; in this one not even the first record fits.
  const std::string junk = write("junk.mlf", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  for (const std::string& path : {bad, junk, dir.filePath("missing.mlf").toStdString()}) {
    SCOPED_TRACE(path);
    mlfont::LoadMLF(AnsiString(good));
    ASSERT_TRUE(mlfont::FontLoaded);
    mlfont::LoadMLF(AnsiString(path));
    EXPECT_FALSE(mlfont::FontLoaded);
    EXPECT_EQ(mlfont::GetHorInt(), 0);
    EXPECT_TRUE(mlfont::ffb.empty());
  }
}

// A record that does not fit ends the walk: the font loads with the glyphs before it.
TEST_F(MlfontFile, DamagedFontKeepsTheGlyphsBeforeTheDamage) {
  Bytes stray = kFont;
  stray.insert(stray.end(), {0x41, 0x00, 0x01});
  const struct {
    const char* what;
    Bytes file;
    int horint;
  } cases[] = {{"three stray bytes", stray, -2}, {"closing record cut", Bytes(kFont.begin(), kFont.end() - 3), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mlfont::LoadMLF(AnsiString(write("d.mlf", c.file)));
    ASSERT_TRUE(mlfont::FontLoaded);
    EXPECT_EQ(mlfont::fs, int(c.file.size()));
    EXPECT_EQ(mlfont::Gheight(), 3);
    EXPECT_EQ(mlfont::GetHorInt(), c.horint);
    EXPECT_EQ(mlfont::Glen("AA", false, false, 1, 1), 7);
    EXPECT_EQ(draw("A", 0, 0, false, 0, 0, 1, 4, 3), (std::vector<std::string>{"#.#.", ".#..", "###."}));
  }
}

TEST_F(MlfontFile, DrawsBoldScaledWithInterval) {
  mlfont::LoadMLF(AnsiString(write("a.mlf", kFont)));
  ASSERT_TRUE(mlfont::FontLoaded);
  // Scale 2 and bold: each ink pixel a 4 x 2 block; advance 2 * (3 + 1 + 1) = 10.
  const std::vector<std::string> want = {
      "......................",
      ".########..########...",
      ".########..########...",
      "...####......####.....",
      "...####......####.....",
      ".########..########...",
      ".########..########...",
      "......................",
  };
  EXPECT_EQ(draw("AA", 1, 1, true, 1, 0, 2, 22, 8), want);
  EXPECT_EQ(mlfont::Glen("AA", true, true, 2, 1), 18);
}

TEST_F(MlfontFile, Print2GWritesTheColourIntoTheBitmap) {
  TBitmap bmp;
  bmp.SetSize(12, 4);
  for (int y = 0; y < 4; ++y) std::fill(bmp.row32(y), bmp.row32(y) + 12, 0x00FFFFFFu);
  mlfont::Print2G(&bmp, "A", 0, 0, false, 0, 0, 1, true, RGB(10, 20, 30));   // no font: nothing
  EXPECT_EQ(bmp.pixel_color(0, 0), clWhite);

  mlfont::LoadMLF(AnsiString(write("a.mlf", kFont)));
  ASSERT_TRUE(mlfont::FontLoaded);
  // Windows text "ÀA": 'À' (0xC0) maps to code 0x80, which has no glyph: only 'A' is drawn.
  mlfont::Print2G(&bmp, "\xC0" "A", 2, 1, true, 0, 0, 1, true, RGB(10, 20, 30));
  std::vector<std::string> art;
  for (int y = 0; y < 4; ++y) {
    std::string row;
    for (int x = 0; x < 12; ++x) row += bmp.pixel_color(x, y) == RGB(10, 20, 30) ? '#' : '.';
    art.push_back(row);
  }
  EXPECT_EQ(art, (std::vector<std::string>{"............", "..####......", "...##.......", "..####......"}));
  EXPECT_EQ(bmp.row32(1)[2], 0x000A141Eu);   // bytes blue, green, red, 0
}

TEST_F(MlfontFile, LinesMissingGlyphsAndClipping) {
  mlfont::LoadMLF(AnsiString(write("a.mlf", kFont)));
  ASSERT_TRUE(mlfont::FontLoaded);
  // CR goes back to x, one line lower by 3 + vspace 1; LF has no glyph: nothing, no advance.
  const std::vector<std::string> two_lines = {
      "#.##.#",
      ".#..#.",
      "######",
      "......",
      "#.#...",
      ".#....",
      "###...",
  };
  EXPECT_EQ(draw("A\nA\rA", 0, 0, false, 0, 1, 1, 6, 7), two_lines);
  // Started left of the bitmap and bottom rows past it: clipped pixel by pixel, nothing wraps.
  const std::vector<std::string> clipped = {".#", "#.", "##"};
  EXPECT_EQ(draw("A", -1, 0, false, 0, 0, 1, 2, 3), clipped);
  EXPECT_EQ(draw("A", 0, 2, false, 0, 0, 1, 3, 3), (std::vector<std::string>{"...", "...", "#.#"}));
  // Code 0 draws the closing record: the swapped extra width 2 is bit 9 of its first row.
  EXPECT_EQ(draw(std::string(1, '\0'), 0, 0, false, 0, 0, 1, 16, 1), (std::vector<std::string>{".........#......"}));
}

TEST_F(MlfontFile, MeasuresTheFirstLine) {
  mlfont::LoadMLF(AnsiString(write("a.mlf", kFont)));
  ASSERT_TRUE(mlfont::FontLoaded);
  struct Row { const char* s; bool bold; int db, gspace, width; };
  const Row rows[] = {
      {"A", false, 1, 0, 3},  {"AA", false, 1, -2, 4}, {"AA\rAAAA", false, 1, 0, 6},
      {"", false, 3, 2, -6},  {"\n", true, 2, 0, 2},   {"A\nA", true, 1, 1, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.s);
    EXPECT_EQ(mlfont::Glen(r.s, r.bold, false, r.db, r.gspace), r.width);
  }
}

TEST_F(MlfontFile, OnlyHeightWordLoadsWithoutGlyphs) {
  mlfont::LoadMLF(AnsiString(write("h.mlf", Bytes{0x05, 0x00})));
  ASSERT_TRUE(mlfont::FontLoaded);
  EXPECT_EQ(mlfont::Gheight(), 5);
  EXPECT_EQ(mlfont::Glen("abc", false, true, 2, 3), -6);
}

TEST(MlfontCodes, CyrillicTableBothWays) {
  const AnsiString win = "№АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"_a;
  ASSERT_EQ(win.Length(), 67);
  std::string dos = "\xFC";
  for (int c = 0x80; c <= 0x85; ++c) dos += char(c);
  dos += '\xF0';
  for (int c = 0x86; c <= 0xA5; ++c) dos += char(c);
  dos += '\xF1';
  for (int c = 0xA6; c <= 0xAF; ++c) dos += char(c);
  for (int c = 0xE0; c <= 0xEF; ++c) dos += char(c);
  EXPECT_EQ(mlfont::DStr(win).str(), dos);
  EXPECT_EQ(mlfont::WStr(AnsiString(dos)), win);
  // Other characters keep their codes, also Windows ones in 128..191 outside the table.
  EXPECT_EQ(mlfont::DStr("Ab\x90\xA9").str(), "Ab\x90\xA9");
}

TEST(MlfontCodes, GlyphCodeLabels) {
  struct Row { int code; AnsiString label; };
  const Row rows[] = {{31, ""}, {32, " "},   {65, "A"},      {128, "А"_a}, {175, "п"_a},
                      {176, ""}, {200, ""}, {223, ""},       {224, "р"_a}, {239, "я"_a},
                      {240, "Ё"_a}, {241, "ё"_a}, {242, "\xAF"}, {252, "№"_a}, {255, ""}, {-5, ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(mlfont::FStr(r.code), r.label);
  }
}

TEST(MlfontCodes, SmallHelpers) {
  EXPECT_EQ(mlfont::GetAsc("\xC0x"), 0xC0);
  EXPECT_EQ(mlfont::GetAsc(""), 0);
  EXPECT_TRUE(mlfont::GetBit(5, 2));
  EXPECT_FALSE(mlfont::GetBit(5, 1));
  EXPECT_TRUE(mlfont::GetBit(-1, 31));
  EXPECT_EQ(mlfont::ReCirc(-1), 255);
  EXPECT_EQ(mlfont::ReCirc(-128), 128);
  EXPECT_EQ(mlfont::ReCirc(200), 200);
}
