// Spectrum tables: the hue ring, grey and tone ramps, and their snapped twins after a rebuild.
#include "imaging/rainbow_tables.h"

#include <gtest/gtest.h>

#include "canvas/unit1_globals.h"
#include "core/uni_palette.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/types.h"
#include "text/unit11.h"

// Checks the spectrum colours in two stages: the hue formula alone, then the tables after a
// palette rebuild. DoColor leaves its result in the globals rh, gh and bh. The second test goes
// from Unit1's palette and size code through Recre2 and BuildSpectrumTables to the plain tables
// and their snapped twins SHO, SGO and SSO. Palette and size code are shared globals, so the test
// saves them first and puts them back last.
TEST(Spectrum, HueRingTellingValues) {
  struct Row { int ch, r, g, b; };
  const Row rows[] = {{0, 255, 0, 0},    {21, 255, 127, 0}, {41, 255, 248, 0}, {42, 255, 255, 0},
                      {84, 0, 255, 0},   {85, 0, 255, 0},   {127, 0, 255, 255}, {128, 0, 255, 255},
                      {169, 0, 6, 255},  {170, 0, 0, 255},  {212, 255, 0, 255}, {213, 255, 0, 255},
                      {234, 255, 0, 127}, {255, 255, 0, 0}};
  for (const Row& r : rows) {
    Unit3::DoColor(r.ch, 256);
    EXPECT_EQ((std::array<int, 3>{Unit3::rh, Unit3::gh, Unit3::bh}), (std::array<int, 3>{r.r, r.g, r.b})) << r.ch;
  }
}

TEST(Spectrum, RebuildFillsPlainAndSnappedTablesAndResetsPositions) {
  const core::Palette768 saved = Unit1::Palette;
  const int saved_code = Unit1::unipalcc;
  Unit1::unipalcc = 0;
  core::fill_uni_palette(Unit1::Palette, 0);
  // Values unlike the defaults, so the checks below can tell that Recre2 reset them.
  Unit3::fch = 77, Unit3::fcs = 3, Unit3::specb = 2;
  Unit11::firshow = false;
  Unit1::Recre2();
  EXPECT_TRUE(Unit11::firshow);
  EXPECT_EQ(Unit3::fch, 0);
  EXPECT_EQ(Unit3::fcs, 128);
  EXPECT_EQ(Unit3::specb, 0);
  // Entry 109 is 3 x 32 + 3 x 4 + 1: blue level 1 of 0 to 3, and 255 / 3 = 85.
  EXPECT_EQ(Unit3::Palette[3 * 109 + 2], 85);

  Unit3::BuildSpectrumTables();   // as every reader of the tables does first
  EXPECT_EQ(Unit3::SG[255], RGB(254, 254, 254));
  EXPECT_EQ(Unit3::SG[128], RGB(128, 128, 128));
  EXPECT_EQ(Unit3::SG[129], RGB(128, 128, 128));
  EXPECT_EQ(Unit3::SG[127], RGB(127, 127, 127));
  // Tones of hue 0: black up to the pure colour at 128, then towards white. Tone 64 gives 64 x 255
  // / 128 = 127, truncated.
  const struct { int t; TColor c; } red_tones[] = {{0, RGB(0, 0, 0)},       {1, RGB(1, 0, 0)},
                                                   {64, RGB(127, 0, 0)},    {127, RGB(253, 0, 0)},
                                                   {128, RGB(255, 0, 0)},   {192, RGB(255, 127, 127)},
                                                   {255, RGB(255, 253, 253)}};
  for (const auto& r : red_tones) EXPECT_EQ(Unit3::SS[r.t], r.c) << r.t;
  // A tone's index is hue x 256 + tone, here hue 85, green.
  EXPECT_EQ(Unit3::SS[85 * 256 + 127], RGB(0, 253, 0));
  EXPECT_EQ(Unit3::SS[85 * 256 + 255], RGB(253, 255, 253));
  // Hue 21 (255, 127, 0) snaps to UNI index 7 x 32 + 3 x 4 + 0 = 236.
  EXPECT_EQ(Unit3::GetUniCol(true, 0, 255, 127, 0), 236);
  EXPECT_EQ(Unit3::GetUniCol(false, 0, 255, 127, 0), RGB(255, 127, 0));
  EXPECT_EQ(Unit3::SHO[21], RGB(Unit3::Palette[3 * 236], Unit3::Palette[3 * 236 + 1], Unit3::Palette[3 * 236 + 2]));

  Unit1::unipalcc = 5;   // eight colours: every snapped colour is a corner of the cube
  core::fill_uni_palette(Unit1::Palette, 5);
  Unit1::Recre2();
  Unit3::BuildSpectrumTables();
  const auto corner = [](TColor c) {
    for (int k : {GetRValue(c), GetGValue(c), GetBValue(c)})
      if (k != 0 && k != 255) return false;
    return true;
  };
  for (int i = 0; i < 65536; ++i) ASSERT_TRUE(corner(Unit3::SSO[std::size_t(i)])) << i;
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(corner(Unit3::SHO[std::size_t(i)]) && corner(Unit3::SGO[std::size_t(i)])) << i;

  // One entry changed, the size code kept: the snapped tables follow it.
  Unit1::Recre2();
  const int red = core::uni_index_simple(255, 0, 0, 5);
  // Only the red component of the entry that pure red snaps to changes, so hue 0 must now show
  // 200.
  Unit1::Palette[std::size_t(3 * red)] = 200;
  Unit1::Recre2();
  Unit3::BuildSpectrumTables();
  EXPECT_EQ(Unit3::SHO[0], RGB(200, 0, 0));
  Unit1::Palette = saved;
  Unit1::unipalcc = saved_code;
}
