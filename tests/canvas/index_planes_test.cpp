// Index planes in bitmaps: the red byte holds the index; re-rendering through the palette.
#include "canvas/picture/index_planes.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// A 3 by 2 plane with indexes 0..5 in reading order.
void fill_plane(TBitmap& plane) {
  // The size comes first, and the list then has one index for each of the 3 * 2 pixels. Pixel (x,
  // y) gets y * 3 + x.
  plane.SetSize(3, 2);
  const std::vector<std::uint8_t> idx = {0, 1, 2, 3, 4, 5};
  canvas::put_indexes(plane, idx);
}

}  // namespace

TEST(IndexPlanes, IndexesLiveInTheRedByte) {
  TBitmap plane;
  fill_plane(plane);
  EXPECT_EQ(plane.pixel_color(2, 1), RGB(5, 0, 0));
  // Pixels takes x before y: [1][0] is the second pixel of the first row. Read the other way round
  // it would be index 3.
  EXPECT_EQ(plane.Canvas->Pixels[1][0], RGB(1, 0, 0));
  EXPECT_EQ(canvas::plane_indexes(plane), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5}));

  TBitmap pic;
  pic.SetSize(2, 1);
  const std::vector<std::int32_t> c = {RGB(1, 2, 3), RGB(250, 0, 9)};
  // Full colours keep all three bytes, whereas an index plane uses only the red one.
  canvas::put_colours(pic, c);
  EXPECT_EQ(pic.pixel_color(1, 0), RGB(250, 0, 9));
  EXPECT_EQ(canvas::bitmap_colours(pic), c);
}

TEST(IndexPlanes, RenderingTakesEachColourThroughThePalette) {
  core::Palette768 pal{};
  // The three channels follow different formulas, so swapped channels would show up. Entry 2, for
  // example, is 20, 1, 253.
  for (int i = 0; i < 6; ++i) pal[3 * i] = 10 * i, pal[3 * i + 1] = 1, pal[3 * i + 2] = 255 - i;
  TBitmap plane, by_col, by_row;
  fill_plane(plane);
  by_col.SetSize(3, 2);
  by_row.SetSize(3, 2);
  std::vector<int> cols, rows;
  // Each callback is packed into one number, position * 10 + extent. The extent is that of the
  // whole plane: 3, 13, 23 are columns 0 to 2 of 3, and 2, 12 are rows 0 and 1 of 2.
  canvas::render_by_columns(pal, plane, by_col, [&](int x, int w) { cols.push_back(x * 10 + w); });
  canvas::render_by_rows(pal, plane, by_row, [&](int y, int h) { rows.push_back(y * 10 + h); });
  EXPECT_EQ(cols, (std::vector<int>{3, 13, 23}));
  EXPECT_EQ(rows, (std::vector<int>{2, 12}));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const int i = y * 3 + x;
      EXPECT_EQ(by_col.pixel_color(x, y), RGB(10 * i, 1, 255 - i));
      EXPECT_EQ(by_row.pixel_color(x, y), RGB(10 * i, 1, 255 - i));
    }
}

TEST(IndexPlanes, MarkAndRemap) {
  TBitmap plane;
  fill_plane(plane);
  std::array<bool, 256> used{};
  canvas::mark_used_indexes(plane, used);
  EXPECT_EQ(std::count(used.begin(), used.end(), true), 6);
  std::array<std::uint8_t, 256> map{};
  // The map mirrors the range, so the indexes 0 to 5 turn into 255 down to 250, in place.
  for (int i = 0; i < 256; ++i) map[i] = std::uint8_t(255 - i);
  canvas::remap_index_plane(plane, map);
  EXPECT_EQ(canvas::plane_indexes(plane), (std::vector<std::uint8_t>{255, 254, 253, 252, 251, 250}));
}
