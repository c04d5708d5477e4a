// Paste positioning arithmetic: anchors, arrow moves with and without Loop, ranges, random and
// typed positions, the cursor's contrast colour.
#include "text/paste_position.h"

#include <gtest/gtest.h>

TEST(PastePosition, NineAnchorsPlaceATenByTenBlock) {
  // Cursor at (20, 30): Q puts the block's last column and row on it, C its first, S its centre.
  struct Row { char key; int left, top; };
  // With size 10 the left-hand anchors subtract 9, the centre ones 5 and the right-hand ones
  // nothing: 20 gives 11, 15 and 20. Rows work the same way from 30.
  const Row rows[] = {{'Q', 11, 21}, {'W', 15, 21}, {'E', 20, 21}, {'A', 11, 25}, {'S', 15, 25},
                      {'D', 20, 25}, {'Z', 11, 30}, {'X', 15, 30}, {'C', 20, 30}};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(rows[i].key);
    // The index has to follow the order Q W E, A S D, Z X C; stop here on a mismatch, as the
    // origins below would belong to another key.
    ASSERT_EQ(text::kAnchorKeys[i], rows[i].key);
    const text::Anchor a = text::anchor_of_key(i);
    EXPECT_EQ(text::anchored_origin(20, 10, a.column), rows[i].left);
    EXPECT_EQ(text::anchored_origin(30, 10, a.row), rows[i].top);
  }
  EXPECT_EQ(text::anchor_offset(5, 1), 2);   // odd sizes round the half down
}

TEST(PastePosition, ArrowMovesWithAndWithoutLoop) {
  const text::PositionRange pic{0, 9};
  // Without Loop the range grows by the block's size at both ends: 0 - 4 and 10 + 4.
  const text::PositionRange wide = text::cursor_range(false, 10, 4);
  EXPECT_EQ(wide, (text::PositionRange{-4, 14}));
  struct Row { int pos, step, dir; text::PositionRange range; bool loop; int want; };
  // Loop wraps over maximum - minimum + 1 positions, here 10. From 0 three left is -3 + 10 = 7;
  // from 8 ten right is 18 - 10 = 8, the starting place.
  const Row rows[] = {
      {0, 3, -1, pic, true, 7},     // wraps to maximum - 2
      {9, 1, +1, pic, true, 0},
      {8, 10, +1, pic, true, 8},
      {5, 2, -1, pic, true, 3},
      {0, 3, -1, pic, false, 0},    // stops at the minimum
      {9, 4, +1, pic, false, 9},
      {-3, 3, -1, wide, false, -4},
      {13, 10, +1, wide, false, 14},
      {0, 5, -1, text::PositionRange{0, 0}, true, 0},   // a one-pixel picture wraps onto itself
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.pos << " step " << r.step * r.dir << " loop " << r.loop);
    EXPECT_EQ(text::arrow_move(r.pos, r.step, r.dir, r.range, r.loop), r.want);
  }
}

TEST(PastePosition, StepAcceleratesToTen) {
  int st = 0;
  for (int i = 1; i <= 12; ++i) {
    // Each result is fed back as the next state, so 0 must lead to 1 and 10 must stay 10.
    st = text::next_arrow_step(st);
    EXPECT_EQ(st, i < 10 ? i : 10);
  }
}

TEST(PastePosition, RandomNeverGivesTheMaximumAndEmptyRangesGiveTheMinimum) {
  int asked = -1;
  // Stands in for the random source with its highest draw, n - 1, and records the n it was asked
  // for.
  const auto top = [&](int n) { asked = n; return n - 1; };
  // The width is 14 - (-4) = 18, so the highest draw 17 lands on -4 + 17 = 13, one short of the
  // maximum.
  EXPECT_EQ(text::random_position({-4, 14}, top), 13);
  EXPECT_EQ(asked, 18);
  // For a width of zero or less the source must not be called at all, so the stubs fail the test
  // if they run.
  EXPECT_EQ(text::random_position({3, 3}, [](int) -> int { ADD_FAILURE() << "asked for an empty range"; return 0; }), 3);
  EXPECT_EQ(text::random_position({5, 2}, [](int) -> int { ADD_FAILURE() << "asked for a reversed range"; return 0; }), 5);
}

TEST(PastePosition, TypedPositionsAreClamped) {
  const text::PositionRange r{-10, 50};
  EXPECT_EQ(text::clamp_position(-11, r), -10);
  EXPECT_EQ(text::clamp_position(51, r), 50);
  EXPECT_EQ(text::clamp_position(7, r), 7);
}

TEST(PastePosition, CursorContrast) {
  const TColor cyan = RGB(0, 255, 255), red = RGB(255, 0, 0);
  // The rows fit one rule: cyan needs red of at least 128 with green and blue below 128. White and
  // (255, 0, 128) have enough red but fail on the other channels.
  EXPECT_EQ(text::cursor_contrast(RGB(200, 100, 50)), cyan);
  EXPECT_EQ(text::cursor_contrast(RGB(128, 127, 0)), cyan);
  EXPECT_EQ(text::cursor_contrast(RGB(127, 0, 0)), red);
  EXPECT_EQ(text::cursor_contrast(RGB(255, 255, 255)), red);
  EXPECT_EQ(text::cursor_contrast(RGB(255, 0, 128)), red);
}
