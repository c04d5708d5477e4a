// Arithmetic of the shared dialogs: Math menu, clamping, slider steps, rotation, grid moves.
#include <gtest/gtest.h>

#include <climits>

#include "platform/keyboard.h"
#include "ui/dialog_values.h"

namespace {
// Both limits lie just inside the int range, so a result clamped to them can be told from one
// clamped to INT_MIN or INT_MAX.
constexpr int kLo = -2147483645, kHi = 2147483645;   // the number fields' limits after start-up
}

// The second argument picks the operation: 0 to 8 divide by 10 - i, 9 to 17 multiply by i - 7. So
// i = 3 turns 100 into 100 / 7 = 14, and i = 10 turns -7 into -21. Results are long long because
// kHi times 10 no longer fits an int.
TEST(MathMenu, PreviewsTruncateTowardZeroAndNeverOverflow) {
  struct Row { int v, i; long long out; };
  const Row rows[] = {
      {37, 8, 18},   {-37, 8, -18},  {37, 0, 3},    {-37, 0, -3},  {100, 3, 14},
      {7, 9, 14},    {7, 17, 70},    {-7, 10, -21}, {kHi, 17, 21474836450LL},
      {INT_MIN, 17, -21474836480LL}, {INT_MIN, 0, -214748364},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "v=" << r.v << " i=" << r.i);
    EXPECT_EQ(ui::math_preview(r.v, r.i), r.out);
  }
}

// A field whose min and max are both 0 counts as unlimited, which is why -5 survives there instead
// of becoming 0.
TEST(MathMenu, ResultsAreClampedToTheLimitsOrTheIntegerRange) {
  struct Row { long long v; int min, max, out; };
  const Row rows[] = {
      {21474836450LL, kLo, kHi, kHi}, {-21474836450LL, kLo, kHi, kLo}, {5, kLo, kHi, 5},
      {150, 1, 100, 100},             {-3, 1, 100, 1},
      // Unlimited field: clamped at the 32-bit range, never wrapped.
      {21474836450LL, 0, 0, INT_MAX}, {-21474836480LL, 0, 0, INT_MIN}, {-5, 0, 0, -5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "v=" << r.v << " min=" << r.min << " max=" << r.max);
    EXPECT_EQ(ui::clamp_field(r.v, r.min, r.max), r.out);
  }
}

TEST(MathMenu, OperandsReadCommaAsPointAndRejectOtherText) {
  struct Row { const char* text; bool ok; double x; };
  const Row rows[] = {
      {"2,5", true, 2.5}, {"2.5", true, 2.5}, {" -3 ", true, -3}, {"+4", true, 4}, {"0", true, 0},
      {"1e3", true, 1000}, {"abc", false, 0}, {"", false, 0}, {"2,5,1", false, 0}, {"5x", false, 0},
      {"inf", false, 0}, {"nan", false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const auto x = ui::parse_operand(r.text);
    // ASSERT rather than EXPECT, because the value is dereferenced below and an empty optional
    // must not get that far.
    ASSERT_EQ(x.has_value(), r.ok);
    if (r.ok) {
      EXPECT_DOUBLE_EQ(*x, r.x);
    }
  }
}

// Operations are 0 divide, 1 multiply, 2 add, 3 subtract. The fraction is dropped after the
// calculation, not from the operand: 10 / 2.5 gives 4, and 10 - 10.5 = -0.5 gives 0. A huge finite
// product is capped at 9.2e18, just inside long long, while kHi times 1e300 exceeds the double
// range and gives 0.
TEST(MathMenu, OperationsTruncateAndDivisionByZeroGivesZero) {
  struct Row { int v, op; double x; long long out; };
  const Row rows[] = {
      {10, 0, 2.5, 4}, {10, 0, 0, 0}, {-10, 0, 0, 0}, {0, 0, 0, 0}, {10, 0, 3, 3}, {-10, 0, 3, -3},
      {10, 1, 2.5, 25}, {10, 1, -0.15, -1}, {10, 2, 0.9, 10}, {10, 3, 10.5, 0}, {-10, 2, -0.5, -10},
      {kHi, 1, 1e200, 9200000000000000000LL}, {kHi, 1, 1e300, 0}, {kHi, 2, 10, 2147483655LL},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.v << " op " << r.op << " " << r.x);
    EXPECT_EQ(ui::math_apply(r.v, r.op, r.x), r.out);
  }
  // The two functions chained: the capped product still exceeds an int, so the clamp brings it to
  // INT_MAX.
  EXPECT_EQ(ui::clamp_field(ui::math_apply(kHi, 1, 1e200), 0, 0), INT_MAX);
}

TEST(Slider, StepsKeysAndClicks) {
  // The Shift step is a tenth of the range, here 100 / 10; the Ctrl step is 10 whatever the range.
  EXPECT_EQ(ui::force_step(0, 100, true, false), 10);
  EXPECT_EQ(ui::force_step(0, 100, true, true), 10);    // Shift wins over Ctrl
  EXPECT_EQ(ui::force_step(0, 9, true, false), 0);      // a range below 10 gives no Shift step
  EXPECT_EQ(ui::force_step(0, 9, false, true), 10);
  EXPECT_EQ(ui::force_step(0, 100, false, false), 1);
  // A digit key selects that many tenths of the range above min, truncated: '5' on 1..8 gives 1 +
  // 7 * 5 / 10 = 4. The minus key selects max. The last row needs arithmetic wider than int, since
  // its range alone is 4294967295.
  struct Key { int min, max, vk, out; };
  const Key keys[] = {{0, 100, '5', 50}, {0, 100, '9', 90}, {0, 100, VK_OEM_MINUS, 100},
                      {0, 100, '0', 0},  {1, 8, '5', 4},    {-50, 50, '1', -40},
                      {INT_MIN, INT_MAX, '9', 1717986917}};
  for (const Key& k : keys) {
    SCOPED_TRACE(testing::Message() << k.min << ".." << k.max << " key " << k.vk);
    EXPECT_EQ(ui::force_key_value(k.min, k.max, k.vk), k.out);
  }
  EXPECT_FALSE(ui::force_key_value(0, 100, 'A').has_value());
  // The rows agree with min + (x + 2) * (max - min) / w, clamped to the range: x = 103 of 207 on
  // 10..20 gives 10 + 5 = 15.
  struct Click { int x, w, min, max, out; };
  const Click clicks[] = {{0, 207, 0, 100, 0},     {0, 20, 0, 100, 10},  {205, 207, 0, 100, 100},
                          {500, 207, 0, 100, 100}, {-50, 207, 0, 100, 0}, {103, 207, 10, 20, 15}};
  for (const Click& c : clicks) {
    SCOPED_TRACE(testing::Message() << "x=" << c.x << " w=" << c.w);
    EXPECT_EQ(ui::bar_value(c.x, c.w, c.min, c.max), c.out);
  }
  EXPECT_EQ(ui::slider_add(95, 10, 0, 100), 100);
  EXPECT_EQ(ui::slider_add(5, -10, 0, 100), 0);
}

TEST(Grid, PickerArrowsWrapWithinRowAndColumn) {
  // The picker has 15 items in three rows of five. Right from 14 returns to 10, the start of its
  // row, and Down from 14 goes to 4, the top of its column. Other keys leave the item alone.
  struct Row { int item, vk, out; };
  const Row rows[] = {{4, VK_RIGHT, 0}, {0, VK_LEFT, 4}, {10, VK_DOWN, 0}, {0, VK_UP, 10},
                      {7, VK_RIGHT, 8}, {7, VK_DOWN, 12}, {14, VK_RIGHT, 10}, {14, VK_DOWN, 4},
                      {7, 'A', 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.item << " key " << r.vk);
    EXPECT_EQ(ui::picker_move(r.item, r.vk), r.out);
  }
  EXPECT_EQ(ui::cycle(0, -1, 8), 7);
  EXPECT_EQ(ui::cycle(7, 1, 8), 0);
  EXPECT_EQ(ui::shadow_add(10000, 10), 10000);
  EXPECT_EQ(ui::shadow_add(-9995, -10), -10000);
}

TEST(Rotation, StepsSnapsAndLabels) {
  // Angles are in tenths of a degree. With alt the step is 1 whatever the size; with q the size is
  // ignored and the angle moves to the next multiple of 150 in the direction of dir, so 70 goes to
  // 0 or 150.
  struct Row { int fang, dir, size; bool alt, q; int out; };
  const Row rows[] = {
      {0, 1, 10, false, false, 10},   {0, -1, 100, false, false, -100}, {0, 1, 100, true, false, 1},
      {0, 1, 10, false, true, 150},   {0, -1, 10, false, true, -150},   {70, -1, 10, false, true, 0},
      {70, 1, 100, false, true, 150}, {-70, -1, 10, false, true, -150}, {-70, 1, 10, false, true, 0},
      {150, 1, 10, false, true, 300}, {150, -1, 10, false, true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.fang << " dir " << r.dir << " size " << r.size);
    EXPECT_EQ(ui::rotate_step(r.fang, r.dir, r.size, r.alt, r.q), r.out);
  }
  struct Label { int fang; const char* text; };
  // The label shows the signed angle, then the same angle brought into one turn: -7205 + 3 * 3600
  // = 3595, shown as 359.5.
  const Label labels[] = {{-125, "-12.5° (347.5°)"}, {-150, "-15.0° (345.0°)"}, {0, "0.0° (0.0°)"},
                          {3605, "360.5° (0.5°)"},   {-7205, "-720.5° (359.5°)"}};
  for (const Label& l : labels) {
    SCOPED_TRACE(l.fang);
    EXPECT_EQ(ui::rotation_label(l.fang).ToUtf8(), l.text);
  }
  EXPECT_EQ(ui::wrap_angle(-125), 3475);
  EXPECT_EQ(ui::wrap_angle(3600), 0);
}
