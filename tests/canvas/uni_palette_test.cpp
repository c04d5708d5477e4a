// UNI palettes: layout, snapping of colours and the check that a palette is one.
#include "core/uni_palette.h"

#include <gtest/gtest.h>

using core::Palette768;

TEST(UniPalette, LastColourIndexPerSize) {
  const int expected[6] = {255, 127, 63, 31, 15, 7};
  for (int code = 0; code < 6; ++code) EXPECT_EQ(core::last_uni_col(code), expected[code]) << code;
}

TEST(UniPalette, EightColourPaletteIsTheCubeCornersThenBlack) {
  Palette768 pal;
  pal.fill(77);
  core::fill_uni_palette(pal, 5);
  const int corners[8][3] = {{0, 0, 0},     {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                             {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pal[3 * i + k], corners[i][k]) << i;
  for (int i = 24; i < 768; ++i) ASSERT_EQ(pal[i], 0) << i;
}

TEST(UniPalette, LevelValuesOfThreeBitChannel) {
  const int v[8] = {0, 36, 72, 109, 145, 182, 218, 255};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(core::uni_level_value(k, 3), v[k]);
  Palette768 pal{};
  core::fill_uni_palette(pal, 0);
  EXPECT_EQ(pal[3 * 109], 109);       // levels 3, 3, 1
  EXPECT_EQ(pal[3 * 109 + 1], 109);
  EXPECT_EQ(pal[3 * 109 + 2], 85);
}

TEST(UniPalette, SimpleMappingTruncates) {
  struct Row { int r, g, b, code, index; };
  const Row rows[] = {{255, 255, 255, 0, 255}, {100, 100, 100, 0, 109}, {0, 0, 0, 3, 0},
                      {255, 255, 255, 5, 7},   {255, 0, 0, 4, 8},       {127, 128, 255, 5, 3}};
  for (const Row& r : rows)
    EXPECT_EQ(core::uni_index_simple(r.r, r.g, r.b, r.code), r.index)
        << r.r << "," << r.g << "," << r.b << " code " << r.code;
}

TEST(UniPalette, SuperMappingKeepsValuesOnALevel) {
  // Size 2: every channel has levels 0, 85, 170, 255.
  const int levels[4] = {0, 85, 170, 255};
  const std::array<int, 3> draws[] = {{0, 0, 0}, {84, 84, 84}, {2147483646, 1, 170}};
  for (int lr = 0; lr < 4; ++lr)
    for (int lb = 0; lb < 4; ++lb)
      for (const auto& d : draws)
        EXPECT_EQ(core::uni_index_super(levels[lr], 85, levels[lb], 2, d), lr * 16 + 4 + lb);
}

TEST(UniPalette, SuperMappingGoesUpByTheFraction) {
  // 86 lies one unit above level 1 of 85: it goes up only when the draw modulo 85 is 0.
  EXPECT_EQ(core::uni_index_super(86, 0, 0, 2, {0, 5, 5}), 2 * 16);
  EXPECT_EQ(core::uni_index_super(86, 0, 0, 2, {85, 5, 5}), 2 * 16);
  EXPECT_EQ(core::uni_index_super(86, 0, 0, 2, {1, 5, 5}), 1 * 16);
  // 169 lies 84 above level 1: it stays only when the draw modulo 85 is 84.
  EXPECT_EQ(core::uni_index_super(0, 169, 0, 2, {0, 83, 0}), 2 * 4);
  EXPECT_EQ(core::uni_index_super(0, 169, 0, 2, {0, 84, 0}), 1 * 4);
  // A one-bit channel: 200 goes up unless the draw modulo 255 is 200 or more.
  EXPECT_EQ(core::uni_index_super(0, 0, 200, 5, {0, 0, 199}), 1);
  EXPECT_EQ(core::uni_index_super(0, 0, 200, 5, {0, 0, 200}), 0);
}

TEST(UniPalette, IsUniPaletteLooksOnlyAtTheUsedEntries) {
  Palette768 pal{};
  core::fill_uni_palette(pal, 3);
  pal[3 * 200] = 9;                                  // beyond the 32 entries: not looked at
  EXPECT_TRUE(core::is_uni_palette(pal, 3));
  pal[3 * 31 + 2] = 254;
  EXPECT_FALSE(core::is_uni_palette(pal, 3));

  core::fill_uni_palette(pal, 0);
  EXPECT_TRUE(core::is_uni_palette(pal, 0));
  EXPECT_FALSE(core::is_uni_palette(pal, 1));      // size changed, palette did not
}
