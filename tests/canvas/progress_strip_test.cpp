// Progress strip arithmetic and the adaptive pass line.
#include "canvas/controls/progress_strip_kernel.h"

#include <gtest/gtest.h>

TEST(ProgressStrip, PreparedRangeClampsAndCollapses) {
  struct Row { int min, max, cur, want_max, want_pos; };
  // In the second row the maximum lies below the minimum, so the range collapses onto 10 and the
  // position goes there too; 250 and -3 stop at the nearer end of 0..100.
  const Row rows[] = {{0, 100, 250, 100, 100}, {10, 5, 0, 10, 10}, {0, 100, -3, 100, 0}, {2, 9, 4, 9, 4}};
  for (const Row& r : rows) {
    const canvas::ProgressRange p = canvas::prepared_range(r.min, r.max, r.cur);
    EXPECT_EQ(p.min, r.min);
    EXPECT_EQ(p.max, r.want_max);
    EXPECT_EQ(p.pos, r.want_pos) << r.min << ".." << r.max << " at " << r.cur;
  }
  const canvas::ProgressRange r{5, 9, 6};
  EXPECT_EQ(canvas::clamped_position(r, 4), 5);
  EXPECT_EQ(canvas::clamped_position(r, 10), 9);
  EXPECT_EQ(canvas::clamped_position(r, 7), 7);
}

TEST(ProgressStrip, RedrawOnlyWhenTheWholePercentChanges) {
  EXPECT_FALSE(canvas::strip_needs_redraw(0, 1, 1000));
  // Of 1000, position 1 is still 0 percent, while 10 makes 1 percent and so needs a redraw.
  EXPECT_TRUE(canvas::strip_needs_redraw(0, 10, 1000));
  EXPECT_FALSE(canvas::strip_needs_redraw(0, 5, 0));   // a zero maximum draws nothing
  EXPECT_EQ(canvas::strip_text(10, 1000, true), "1%");
  EXPECT_EQ(canvas::strip_text(10, 1000, false), "10/1000");
  // One pixel of the width is held back: (121 - 1) * 500 / 1000 = 60, and a full bar is 120.
  EXPECT_EQ(canvas::strip_bar_width(121, 500, 1000), 60);
  EXPECT_EQ(canvas::strip_bar_width(121, 1000, 1000), 120);
}

TEST(ProgressStrip, HyperPassLine) {
  // The flag puts ">" before the count. The number keeps three decimals at most and drops trailing
  // zeros.
  EXPECT_EQ(canvas::hyper_pass_line({9.0, true, 256}, " clrs"), "9 (>256 clrs)");
  EXPECT_EQ(canvas::hyper_pass_line({12.5, false, 231}, " clrs"), "12.5 (231 clrs)");
  EXPECT_EQ(canvas::hyper_pass_line({10.123456, false, 250}, " clrs"), "10.123 (250 clrs)");
}
