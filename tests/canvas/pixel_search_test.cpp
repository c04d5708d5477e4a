// The pixel search kernel: reading order forward and back, skipping the start, wrapping round
// once, a box of more than 2^31 pixels.
#include <gtest/gtest.h>

#include <vector>

#include "canvas/commands/pixel_search_kernel.h"

namespace {
// A plane of w by h pixels, 1 where the picture marks a match, 0 elsewhere.
struct Plane {
  int w;
  std::vector<std::uint32_t> px;
  Plane(int width, std::initializer_list<const char*> rows) : w(width) {
    for (const char* r : rows)
      for (int x = 0; x < w; ++x) px.push_back(r[x] == '#' ? 0x00FF0000u : 0x0000FFFFu);
  }
  canvas::PlaneRow rows() const {
    return [this](int y) { return px.data() + std::size_t(y) * std::size_t(w); };
  }
};
}  // namespace

TEST(PixelSearch, OrderSkipAndWrap) {
  const Plane p(5, {"#....", "..#..", "....#", "....."});
  struct Row {
    canvas::PixelBox box;
    int sx, sy;
    bool forward, skip;
    int fx, fy;   // -1: none
  } rows[] = {
      {{0, 0, 5, 4}, 2, 1, true, false, 2, 1},    // the start itself
      {{0, 0, 5, 4}, 2, 1, true, true, 4, 2},     // the next after it
      {{0, 0, 5, 4}, 2, 1, false, true, 0, 0},    // the previous one
      {{0, 0, 5, 4}, 4, 2, true, true, 0, 0},     // wraps past the last pixel
      {{0, 0, 5, 4}, 0, 0, false, true, 4, 2},    // wraps past the first pixel
      {{1, 1, 4, 3}, 0, 0, true, false, 2, 1},    // start clamped into the box
      {{1, 1, 4, 3}, 9, 9, false, false, 4, 2},
      {{1, 0, 3, 4}, 2, 1, true, true, -1, -1},   // the only match is the start
      {{1, 0, 3, 4}, 2, 1, false, true, -1, -1},
      {{3, 0, 1, 4}, 3, 0, true, false, -1, -1},  // one column, nothing there
      {{3, 0, 1, 4}, 3, 3, false, true, -1, -1},
      {{0, 3, 5, 1}, 0, 3, true, false, -1, -1},
      {{0, 0, 0, 4}, 0, 0, true, false, -1, -1},  // empty box
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "box " << r.box.x << "," << r.box.y << " " << r.box.w << "x" << r.box.h
                                    << " from " << r.sx << ":" << r.sy << (r.forward ? " forward" : " back")
                                    << (r.skip ? " skip" : ""));
    const auto f = canvas::find_pixel(p.rows(), r.box, r.sx, r.sy, r.forward, r.skip, 0x00FF0000u, 0x00FF0000u);
    if (r.fx < 0) {
      EXPECT_FALSE(f.has_value());
    } else {
      ASSERT_TRUE(f.has_value());
      EXPECT_EQ(f->x, r.fx);
      EXPECT_EQ(f->y, r.fy);
    }
  }
}

TEST(PixelSearch, MaskAndValue) {
  const Plane p(3, {"#.."});
  EXPECT_FALSE(canvas::find_pixel(p.rows(), {0, 0, 3, 1}, 0, 0, true, false, 0x00FFFFFFu, 0x00FF00FFu));
  const auto f = canvas::find_pixel(p.rows(), {0, 0, 3, 1}, 0, 0, true, true, 0x000000FFu, 0x000000FFu);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->x, 1);
}

TEST(PixelSearch, BoxBeyondThirtyOneBits) {
  // 70000 by 40000 pixels: every row is the same empty row but the first and the last.
  constexpr int w = 70000, h = 40000;
  std::vector<std::uint32_t> empty(w, 0), first(w, 0), last(w, 0);
  first[5] = 1;
  last[w - 7] = 1;
  const canvas::PlaneRow rows = [&](int y) { return y == 0 ? first.data() : y == h - 1 ? last.data() : empty.data(); };
  auto f = canvas::find_pixel(rows, {0, 0, w, h}, w - 3, h - 1, true, true, 1, 1);   // wraps to row 0
  ASSERT_TRUE(f);
  EXPECT_EQ(f->x, 5);
  EXPECT_EQ(f->y, 0);
  f = canvas::find_pixel(rows, {0, 0, w, h}, 2, 0, false, true, 1, 1);               // wraps to the last row
  ASSERT_TRUE(f);
  EXPECT_EQ(f->x, w - 7);
  EXPECT_EQ(f->y, h - 1);
  EXPECT_EQ(canvas::clip_box({5, 10, 2147483647, 20}, w, h).w, w - 5);
}
