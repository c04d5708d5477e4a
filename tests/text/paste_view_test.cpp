// The loupe of paste positioning: cells, the outside checker and the centre frame.
#include "text/paste_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/bitmap.h"

TEST(Loupe, CellsCheckerAndCentreFrame) {
  const TColor a = RGB(200, 100, 50), b = RGB(10, 20, 30), c = RGB(100, 200, 250), d = RGB(2, 4, 6);
  TBitmap src;
  src.SetSize(3, 2);
  const TColor px[2][3] = {{a, b, c}, {d, d, d}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.row32(y)[x] = platform::pixel_of(px[y][x]);
  TBitmap loupe;
  text::draw_loupe(loupe, src, 0, 0);   // the picture's corner pixel sits in the centre cell
  ASSERT_EQ(loupe.Width, 111);
  ASSERT_EQ(loupe.Height, 111);
  const TColor cyan = RGB(0, 255, 255), grey = RGB(220, 220, 220);
  struct Probe { int x, y; TColor want; };
  const Probe probes[] = {
      {0, 0, clWhite},  {1, 1, clWhite},  {6, 1, grey},    {8, 3, grey},  {9, 1, clWhite},
      {1, 6, grey},     {6, 6, clWhite},  {49, 49, clWhite},              // outside cells, frame corner
      {55, 55, a},      {65, 55, b},      {75, 58, c},     {65, 65, d},   // cell fills
      {70, 55, RGB(50, 100, 125)},        {80, 55, RGB(50, 100, 125)},    // later cells' outlines win
      {70, 60, RGB(1, 2, 3)},             {75, 70, RGB(1, 2, 3)},
      {50, 55, cyan},   {60, 55, cyan},   {49, 55, cyan},  {61, 60, cyan}, {55, 49, cyan},
      {55, 61, cyan},   {61, 61, d},           {61, 49, clWhite},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(loupe.pixel_color(p.x, p.y), p.want);
  }
}

TEST(Loupe, MarkIsRedOutsideThePicture) {
  TBitmap src;
  src.SetSize(2, 2);
  for (int y = 0; y < 2; ++y) std::fill(src.row32(y), src.row32(y) + 2, platform::pixel_of(RGB(255, 0, 0)));
  TBitmap loupe;
  text::draw_loupe(loupe, src, 1, 1);
  EXPECT_EQ(loupe.pixel_color(50, 55), RGB(0, 255, 255));
  text::draw_loupe(loupe, src, 5, 1);
  EXPECT_EQ(loupe.pixel_color(50, 55), RGB(255, 0, 0));
  EXPECT_EQ(loupe.pixel_color(53, 53), clWhite);   // the centre cell shows the checker
  EXPECT_EQ(loupe.pixel_color(57, 52), RGB(220, 220, 220));
}

namespace {
TBitmap* solid(int w, int h, TColor c) {
  auto* b = new TBitmap;
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y) std::fill(b->row32(y), b->row32(y) + w, platform::pixel_of(c));
  return b;
}
}  // namespace

TEST(PasteView, OverlayByModeAndCursorMark) {
  std::unique_ptr<TBitmap> buf(solid(20, 20, RGB(0, 0, 255)));
  std::unique_ptr<TBitmap> bmp(solid(3, 2, RGB(0, 128, 0)));
  bmp->row32(0)[0] = platform::pixel_of(RGB(9, 9, 9));
  TBitmap view;
  struct Row { int mode; TColor text, cltrans; TColor at_key; };
  const Row rows[] = {
      {1, 0, 0, RGB(0, 128, 0)},                 // opaque: the green pixels too
      {2, 0, RGB(0, 128, 0), RGB(0, 0, 255)},    // keyed on the chosen colour
      {0, clWhite, 0, RGB(0, 0, 255)},           // white text lies on green
      {0, clBlack, 0, RGB(0, 128, 0)},           // other text lies on white
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    text::ViewOverlay o{bmp.get(), 0, 0, r.mode, r.cltrans, r.text};
    text::compose_view(view, *buf, o, 12, 12);   // anchor Q: the bitmap ends on the cursor
    EXPECT_EQ(view.pixel_color(10, 11), RGB(9, 9, 9));
    EXPECT_EQ(view.pixel_color(11, 12), r.at_key);
    EXPECT_EQ(view.pixel_color(8, 11), RGB(0, 0, 255));
    EXPECT_EQ(view.pixel_color(12, 12), RGB(255, 0, 0));   // the cursor pixel
  }
  EXPECT_EQ(buf->pixel_color(10, 11), RGB(0, 0, 255));     // the picture copy stays untouched
}

TEST(PasteView, CursorMarkIsAnEllipseInTheContrastColour) {
  std::unique_ptr<TBitmap> buf(solid(20, 20, RGB(200, 100, 50)));
  TBitmap view;
  text::compose_view(view, *buf, text::ViewOverlay{}, 10, 10);
  const TColor cyan = RGB(0, 255, 255);
  // The ellipse lies in the box 7..13: its extreme points, not the inside.
  EXPECT_EQ(view.pixel_color(7, 10), cyan);
  EXPECT_EQ(view.pixel_color(13, 10), cyan);
  EXPECT_EQ(view.pixel_color(10, 7), cyan);
  EXPECT_EQ(view.pixel_color(10, 13), cyan);
  EXPECT_EQ(view.pixel_color(9, 10), RGB(200, 100, 50));
  EXPECT_EQ(view.pixel_color(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(view.pixel_color(6, 10), RGB(200, 100, 50));
  EXPECT_EQ(view.pixel_color(14, 10), RGB(200, 100, 50));
}
