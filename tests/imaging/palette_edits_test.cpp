// The .pal layout and the palette window's colour edit arithmetic.
#include <gtest/gtest.h>

#include "imaging/palette_edits_kernel.h"
#include "imaging/pal_file_kernel.h"

TEST(PalFile, ReadsTheFirst768BytesAndRefusesFewer) {
  // One byte more than a palette needs, to show that trailing data is ignored. Stepping by 13
  // makes neighbouring bytes differ, so a shifted read would be noticed.
  std::vector<std::uint8_t> bytes(769);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 13);
  const std::optional<imaging::Rgb768> pal = imaging::read_pal(bytes);
  ASSERT_TRUE(pal);
  EXPECT_EQ((*pal)[767], std::uint8_t(767 * 13));
  const std::vector<std::uint8_t> written = imaging::write_pal(*pal);
  EXPECT_EQ(written, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 768));
  EXPECT_FALSE(imaging::read_pal(std::span(bytes).first(767)));
  EXPECT_FALSE(imaging::read_pal({}));
}

TEST(PaletteEdits, SliderValues) {
  // The rows fit (x + 1) * 255 / 252, rounded down and held to 0..255: 125 gives 127.5, so 127,
  // and 251 is the first position to reach 255.
  const struct { int x, v; } rows[] = {{0, 1}, {-1, 0}, {-2, 0}, {-100, 0}, {125, 127}, {250, 253}, {251, 255}, {400, 255}};
  for (const auto& r : rows) EXPECT_EQ(imaging::slider_value(r.x), r.v) << r.x;
}

TEST(PaletteEdits, PlainAndProportionalSteps) {
  using imaging::Rgb;
  struct Row {
    Rgb from;
    int s;
    bool up;
    Rgb to;
  };
  // The leading channel moves by s and the others keep their ratio to it, rounded down: 200 to 190
  // takes 50 to 47. Upward steps do the same on 255 - c, so 55, 155, 205 is handled as 200, 100,
  // 50. Black going down and white going up stay put.
  const Row rows[] = {
      {{200, 100, 50}, 1, false, {199, 99, 49}},  {{200, 100, 50}, 10, false, {190, 95, 47}},
      {{0, 0, 0}, 10, false, {0, 0, 0}},          {{255, 255, 255}, 10, true, {255, 255, 255}},
      {{50, 50, 10}, 255, false, {0, 0, 0}},      {{100, 100, 0}, 10, false, {90, 90, 0}},   // tie: red leads
      {{55, 155, 205}, 10, true, {65, 160, 208}},                                           // on 255 - c
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.from[0] << "," << r.from[1] << "," << r.from[2] << " s=" << r.s << " up=" << r.up);
    EXPECT_EQ(imaging::step_proportional(r.from, r.s, r.up), r.to);
  }
  EXPECT_EQ(imaging::step_channel({5, 250, 9}, 1, 10, true), (Rgb{5, 255, 9}));
  EXPECT_EQ(imaging::step_channel({5, 250, 9}, 0, 10, false), (Rgb{0, 250, 9}));
  EXPECT_EQ(imaging::mix({10, 21, 255}, {20, 0, 0}), (Rgb{15, 10, 127}));
  // A plain average without weights: 61 / 3 = 20.
  EXPECT_EQ(imaging::grey_of({10, 20, 31}), (Rgb{20, 20, 20}));
  EXPECT_EQ(imaging::inverse({0, 1, 255}), (Rgb{255, 254, 0}));
}

TEST(PaletteEdits, DistanceAndSpectrumRows) {
  // 255 times the root of 3 is 441.67, cut to whole tenths.
  EXPECT_EQ(imaging::distance_tenths({0, 0, 0}, {255, 255, 255}), 4416);
  EXPECT_EQ(imaging::distance_tenths({7, 7, 7}, {7, 7, 7}), 0);
  // The rows of a 337-pixel image (h = 287): bars at 41..82, 123..164 and 205..246.
  const struct { int y, row; } rows[] = {{25, -1}, {26, 0}, {61, 0}, {62, 1}, {97, 1}, {98, -1}, {108, 2}, {143, 2},
                                         {144, 3}, {179, 3}, {189, -1}, {190, 4}, {225, 4}, {226, 5}, {261, 5}, {262, -1}};
  // Each bar answers 15 pixels beyond its ends and is split in the middle: 26 to 61 is row 0 and
  // 62 to 97 row 1. The gaps between bars give -1.
  for (const auto& r : rows) EXPECT_EQ(imaging::spectrum_row(r.y, 287), r.row) << r.y;
}
