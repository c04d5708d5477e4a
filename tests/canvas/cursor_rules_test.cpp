// The keyboard cursor's arithmetic: steps, turns, steppers, captions and the keypad's geometry.
#include <gtest/gtest.h>

#include <limits>

#include "canvas/cursor/cursor_step_kernel.h"

namespace {
using namespace canvas;

// Checks the cursor's arithmetic and the keypad's layout as plain functions, without a window.
// Speeds and steps are in tenths of a pixel, headings in hundredths of a degree, and pushwait is
// the number of ticks an arrow has been held. A turn takes two calls, turn_heading and then
// wrap_turn, which brings the heading into one full turn. The layout likewise fits the frame first
// and then places a pad in it.
TEST(CursorStep, PhasesOfAHeldArrow) {
  struct Row { int pushwait, speed; bool speed_up, q; int expected; };
  // The first tick gives at most 10, ticks 2 to 9 give 0, and from tick 10 the speed applies. With
  // speed-up at speed 10 the step equals the tick count up to 100. Q mode gives its own 50, even
  // with speed-up on.
  const Row rows[] = {
      {1, 10, false, false, 10},   {1, 25, false, false, 10},  {1, 5, false, false, 5},
      {2, 25, false, false, 0},    {9, 25, false, false, 0},   {10, 25, false, false, 25},
      {40, 25, false, false, 25},  {10, 10, true, false, 10},  {11, 10, true, false, 11},
      {99, 10, true, false, 99},   {100, 10, true, false, 100}, {250, 10, true, false, 100},
      {10, 200, true, false, 100}, {1, 200, true, false, 10},  {1, 10, false, true, 50},
      {5, 10, false, true, 0},     {10, 10, true, true, 50},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "pushwait=" << r.pushwait << " speed=" << r.speed);
    EXPECT_EQ(cursor_step(r.pushwait, r.speed, r.speed_up, r.q, 50), r.expected);
  }
}

TEST(TurnHeading, BugIsoAndQTurns) {
  struct Row { int heading, dir, pushwait, rotation; bool iso, q; int expected; bool snap; };
  // Plain turns add ten times the rotation: 35990 + 100 wraps to 90. Iso and Q go to the next
  // fixed heading instead: iso right from 33343 passes 0 and lands on 2657, Q left from 2000 stops
  // at 1500. Snap is set when a Q turn takes place, so not during the pause at tick 4.
  const Row rows[] = {
      {35990, 1, 1, 10, false, false, 90, false},     {50, -1, 1, 10, false, false, 35950, false},
      {0, 1, 1, 5, false, false, 50, false},          {0, 1, 5, 10, false, false, 0, false},
      {0, 1, 10, 25, false, false, 250, false},       {0, -1, 1, 10, true, false, 33343, false},
      {9000, -1, 1, 10, true, false, 2657, false},    {33343, 1, 1, 10, true, false, 2657, false},
      {33342, 1, 1, 10, true, false, 33343, false},   {0, 1, 5, 10, true, false, 0, false},
      {2000, -1, 1, 10, false, true, 1500, true},     {1500, -1, 10, 10, false, true, 0, true},
      {0, -1, 1, 10, false, true, 34500, true},       {1500, 1, 1, 10, false, true, 3000, true},
      {1500, 1, 4, 10, false, true, 1500, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "heading=" << r.heading << " dir=" << r.dir << " pushwait=" << r.pushwait);
    const Turn t = turn_heading(r.heading, r.dir, r.pushwait, r.rotation, r.iso, r.q);
    EXPECT_EQ(wrap_turn(t.heading, r.dir), r.expected);
    EXPECT_EQ(t.snap, r.snap);
  }
}

TEST(SpiralSpeed, ChangesOnceA30DegreeBoundaryIsCrossed) {
  // 2990 / 3000 is 0 and 3010 / 3000 is 1, so the spiral value is added; 3010 and 3090 both give 1
  // and leave the speed alone.
  EXPECT_EQ(spiral_speed(10, 5, 2990, 3010), 15);
  EXPECT_EQ(spiral_speed(10, 5, 3010, 3090), 10);
  EXPECT_EQ(spiral_speed(10, -20, 2990, 3010), 1);
  EXPECT_EQ(spiral_speed(10, 5, 0, -1500), 10);   // divisions toward zero: both 0
}

TEST(Steppers, StepsOfTenOrOne) {
  struct Row { int v; bool fine; int down, up; };
  // A coarse step down takes ten above 10 and one at 10 or below; a coarse step up adds one below
  // 10 and ten from there. Down from 1 gives 0, so no floor of 1 is kept here.
  const Row rows[] = {{10, false, 9, 20}, {9, false, 8, 10}, {15, false, 5, 25}, {11, false, 1, 21},
                      {50, true, 49, 51}, {1, false, 0, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "v=" << r.v);
    EXPECT_EQ(step_down(r.v, r.fine), r.down);
    EXPECT_EQ(step_up(r.v, r.fine), r.up);
  }
  EXPECT_EQ(spiral_step(false), 10);
  EXPECT_EQ(spiral_step(true), 1);
}

TEST(SettingCaptions, Tenths) {
  EXPECT_EQ(tenths_text(10), "1.0");
  EXPECT_EQ(tenths_text(25), "2.5");
  EXPECT_EQ(tenths_text(0), "0.0");
  // In integers -1 / 10 is 0 and loses the sign, so the minus has to be added separately.
  EXPECT_EQ(tenths_text(-1), "-0.1");
  EXPECT_EQ(tenths_text(-125), "-12.5");
}

TEST(KeypadFit, HeightFitsUnlessTheWidthDecides) {
  const Box design{0, 8, 245, 372};
  // 400 high: the frame takes 400 - 240; the width follows the scale.
  // A window lower than the strips around the keypad, or a scale that is no usable number,
  // gives an empty or fitted keypad, never a negative or overflowing one.
  for (double bad : {-1e300, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    const KeypadFit tiny = fit_keypad(100, 100, 0, design, bad, KeypadAnchor::Bottom);
    EXPECT_GE(tiny.frame.height, 0);
    EXPECT_GE(tiny.frame.width, 0);
    EXPECT_GE(tiny.offset, 0);
    const KeypadFit big = fit_keypad(1000, 400, 0, design, bad, KeypadAnchor::Top);
    // An unusable scale must act like 0, which stands for no fixed scale.
    EXPECT_EQ(big.k, fit_keypad(1000, 400, 0, design, 0, KeypadAnchor::Top).k);
  }
  KeypadFit f = fit_keypad(1000, 400, 0, design, 0, KeypadAnchor::Top);
  EXPECT_EQ(f.frame.height, 160);
  EXPECT_EQ(f.frame.width, 105);
  EXPECT_EQ(f.frame.left, 1000 - 22 - 105);
  EXPECT_EQ(f.frame.top, 8);
  // A narrow window: half the free width decides.
  f = fit_keypad(300, 900, 40, design, 0, KeypadAnchor::Top);
  EXPECT_EQ(f.frame.width, (300 - 40 - 15) / 2);
  EXPECT_EQ(f.frame.height, int(372 * (122.0 / 245)));
  // A fixed scale that fits is taken; one that does not is ignored.
  f = fit_keypad(2000, 1000, 0, design, 1, KeypadAnchor::Bottom);
  EXPECT_EQ(f.frame.height, 372);
  // 1000 - 240 leaves 760, and the frame sits at the bottom of that.
  EXPECT_EQ(f.offset, 760 - 372);
  // Here 500 - 240 leaves 260, too low for 372, so the scale of 1 is dropped and the frame fills
  // the height.
  f = fit_keypad(2000, 500, 0, design, 1, KeypadAnchor::Centre);
  EXPECT_EQ(f.frame.height, 260);
  EXPECT_EQ(f.offset, 0);
  EXPECT_EQ(pad_font_size(1), 10);
  EXPECT_EQ(pad_font_size(0.3), 5);
  EXPECT_EQ(pad_font_size(0.01), 5);
}

TEST(KeypadFit, PadsKeepTheirPlaceToTheRightAndTopEdges) {
  const Box design{100, 8, 200, 300};
  // 390 - 240 = 150 is exactly half of 300, so the scale of 0.5 just fits.
  const KeypadFit half = fit_keypad(1000, 390, 0, design, 0.5, KeypadAnchor::Top);
  ASSERT_DOUBLE_EQ(half.k, 0.5);
  // A pad touching the design's right edge touches the frame's right edge.
  const Box p = place_pad(half, design, {220, 208, 80, 100});
  // (220 - 100) * 0.5 = 60, plus the pad's 40, makes the frame's width of 100.
  EXPECT_EQ(p.left + p.width, half.frame.left + half.frame.width);
  EXPECT_EQ(p.width, 40);
  EXPECT_EQ(p.height, 50);
  EXPECT_EQ(p.top, 8 + 100);
}

}  // namespace
