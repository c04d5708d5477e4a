// ZoomView: whole-pixel enlargement of the exposed part only.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <cstdint>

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

// What each control pixel shows, pixel by pixel: the picture pixel under its centre, opaque, or
// the background where there is none.
QRgb expected_at(const TBitmap& b, bool stretch, int control_w, int control_h, int x, int y, QRgb back) {
  const auto src = [stretch](int pos, int picture_len, int control_len) {
    if (pos < 0) return -1;
    if (!stretch) return pos < picture_len ? pos : -1;
    if (pos >= control_len) return -1;
    return int((2 * std::int64_t{pos} + 1) * picture_len / (2 * std::int64_t{control_len}));
  };
  const int sx = src(x, b.Width, control_w), sy = src(y, b.Height, control_h);
  return sx < 0 || sy < 0 ? back : (b.row32(sy)[sx] | 0xFF000000u);
}

// Rendered parts and the widget's own paint, at whole and uneven zooms, 1:1, and views reaching
// past the picture on every side, show what each pixel's own lookup gives.
TEST(ZoomView, RenderAndPaintShowEachPixelsOwnLookup) {
  struct Case { bool stretch; int w, h; QRect part; };
  const Case cases[] = {
      {true, 7, 5, QRect(0, 0, 7, 5)},           // zoom 1
      {true, 14, 10, QRect(0, 0, 7, 5)},         // the same part after a zoom step
      {true, 14, 10, QRect(-3, -2, 20, 15)},     // 2, past every edge
      {true, 21, 15, QRect(4, 1, 13, 9)},        // 3, inside
      {true, 56, 40, QRect(5, 3, 60, 45)},       // 8: filled runs
      {true, 140, 100, QRect(-1, 10, 150, 95)},  // 20, over more than one band of the paint
      {true, 17, 12, QRect(-2, -1, 22, 14)},     // uneven enlargement
      {true, 4, 3, QRect(0, 0, 5, 4)},           // reduction
      {false, 30, 20, QRect(-4, -3, 20, 12)},    // 1:1, past the picture
      {false, 30, 20, QRect(3, 2, 3, 2)},        // 1:1, inside
  };
  const TColor colour = 0x00332211;
  const QRgb back = 0xFF112233u;
  // One view through all the cases: nothing kept from one paint may show in the next.
  platform::ZoomView v(nullptr);
  TBitmap* b = v.Picture->Bitmap;
  b->SetSize(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) b->row32(y)[x] = 0x5A000000u | std::uint32_t(x * 0x2301 + y * 0x450067);
  v.Color = colour;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.stretch ? "stretched " : "1:1 ") << c.w << "x" << c.h << " part "
                                    << c.part.x() << "," << c.part.y() << " " << c.part.width() << "x" << c.part.height());
    v.Stretch = c.stretch;
    v.SetBounds(0, 0, c.w, c.h);
    const QImage part = v.render(c.part);
    ASSERT_EQ(part.size(), c.part.size());
    for (int y = 0; y < part.height(); ++y)
      for (int x = 0; x < part.width(); ++x)
        ASSERT_EQ(part.pixel(x, y), expected_at(*b, c.stretch, c.w, c.h, c.part.x() + x, c.part.y() + y, back)) << x << "," << y;
    // The paint of the part of the widget, twice (the second through what the first kept), as
    // the widget's paint writes it.
    const QRect in_widget = c.part.intersected(QRect(0, 0, c.w, c.h));
    for (int pass = 0; pass < 2; ++pass) {
      QImage painted(in_widget.size(), QImage::Format_RGB32);
      painted.fill(0u);
      v.widget()->render(&painted, QPoint(), QRegion(in_widget), QWidget::RenderFlags());
      for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
          ASSERT_EQ(painted.pixel(x, y), expected_at(*b, c.stretch, c.w, c.h, in_widget.x() + x, in_widget.y() + y, back))
              << "paint " << pass << " at " << x << "," << y;
    }
    // A paint of two corners of the part (painted through the band): those two and nothing between.
    const QRect first(in_widget.topLeft(), QSize(2, 2)), second(in_widget.bottomRight() - QPoint(1, 1), QSize(2, 2));
    QImage painted(in_widget.size(), QImage::Format_RGB32);
    painted.fill(0u);
    v.widget()->render(&painted, QPoint(), QRegion(first) + QRegion(second), QWidget::RenderFlags());
    for (int y = 0; y < painted.height(); ++y)
      for (int x = 0; x < painted.width(); ++x) {
        const QPoint at = in_widget.topLeft() + QPoint(x, y);
        ASSERT_EQ(painted.pixel(x, y), first.contains(at) || second.contains(at)
                                           ? expected_at(*b, c.stretch, c.w, c.h, at.x(), at.y(), back)
                                           : 0xFF000000u)
            << "two corners, at " << x << "," << y;
      }
  }
}

}  // namespace
