// ZoomView: whole-pixel enlargement of the exposed part only.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include "platform/zoom_view.h"

namespace {

void two_by_two(TBitmap* b) {
  b->SetSize(2, 2);
  b->row32(0)[0] = platform::pixel_of(clRed);
  b->row32(0)[1] = platform::pixel_of(clLime);
  b->row32(1)[0] = platform::pixel_of(clBlue);
  b->row32(1)[1] = platform::pixel_of(clWhite);
}

TEST(ZoomView, StretchedByThreeShowsThreeByThreeSquares) {
  platform::ZoomView v(nullptr);
  two_by_two(v.Picture->Bitmap);
  v.Stretch = true;
  v.SetBounds(0, 0, 6, 6);
  const TColor want[2][2] = {{clRed, clLime}, {clBlue, clWhite}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(v.colour_at(x, y), want[y / 3][x / 3]) << x << "," << y;
  EXPECT_EQ(v.colour_at(6, 0), -1);
  // The image of an exposed part matches, pixel for pixel.
  const QImage part = v.render(QRect(2, 2, 3, 3));
  ASSERT_EQ(part.width(), 3);
  EXPECT_EQ(part.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);   // red, in Qt's order
  EXPECT_EQ(part.pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(part.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ZoomView, UnstretchedShowsThePictureOneToOne) {
  platform::ZoomView v(nullptr);
  two_by_two(v.Picture->Bitmap);
  v.SetBounds(0, 0, 6, 6);
  EXPECT_EQ(v.colour_at(1, 1), clWhite);
  EXPECT_EQ(v.colour_at(2, 0), -1);
}

TEST(ZoomView, AHugeZoomRendersOnlyTheAskedPart) {
  platform::ZoomView v(nullptr);
  TBitmap* b = v.Picture->Bitmap;
  b->SetSize(640, 480);
  b->row32(479)[639] = platform::pixel_of(clRed);
  v.Stretch = true;
  v.SetBounds(0, 0, 640 * 50, 480 * 50);   // 32000 by 24000
  const QImage part = v.render(QRect(31990, 23990, 10, 10));
  EXPECT_EQ(part.size(), QSize(10, 10));
  EXPECT_EQ(part.pixel(9, 9) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(v.colour_at(31949, 23949), 0);
}

}  // namespace
