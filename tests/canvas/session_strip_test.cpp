// The session's palette strip: which value lands in which slot, and how out-of-range values are kept.
#include "canvas/picture/session_strip_kernel.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SessionStrip, SlotsHoldPaletteColoursSelectionWeightAndCursor) {
  canvas::SessionValues v;
  // A step of 7 makes neighbouring slots differ, so a palette shifted by one slot fails.
  for (int i = 0; i < 768; ++i) v.palette[i] = (i * 7) & 255;
  v.fc = 16777217;          // above 24 bits: only the low 24 remain
  v.bc = 255;
  v.sel_x = 1, v.sel_y = 2, v.sel_w = 300, v.sel_h = 16777217;
  v.weight_caption = "5";
  v.cx = 12.5L, v.cy = 7.5L;
  const auto s = canvas::session_strip(v);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(s[i], (i * 7) & 255) << i;
  // 16777217 is 2^24 + 1, so its low 24 bits are 1, for fc and sel_h alike; the cursor's 12.5 and
  // 7.5 lose their fractions.
  const int expected[9] = {1, 255, 1, 2, 300, 1, 5, 12, 7};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(s[768 + i], expected[i]) << 768 + i;
}

// Whole numbers from 1 to 16777216 are kept; anything else, text and an empty caption included,
// becomes 1.
TEST(SessionStrip, WeightRule) {
  struct Row { const char* caption; int stored; };
  const Row rows[] = {{"1", 1}, {"16", 16}, {"0", 1}, {"-3", 1}, {"abc", 1}, {"", 1},
                      {"16777216", 16777216}, {"16777217", 1}};
  for (const Row& r : rows) EXPECT_EQ(canvas::session_weight(r.caption), r.stored) << r.caption;
}

// The fraction is cut before the upper limit is checked: 16777216.5 still gives 16777216, while
// 16777217.5 gives 0, as do negatives, NaN and infinity.
TEST(SessionStrip, CursorRule) {
  struct Row { long double c; int stored; };
  const Row rows[] = {{0.5L, 0}, {99.9L, 99}, {-0.5L, 0}, {-3.5L, 0}, {16777216.5L, 16777216},
                      {16777217.5L, 0}, {std::numeric_limits<long double>::quiet_NaN(), 0},
                      {std::numeric_limits<long double>::infinity(), 0}};
  for (const Row& r : rows) EXPECT_EQ(canvas::session_cursor(r.c), r.stored) << double(r.c);
}
