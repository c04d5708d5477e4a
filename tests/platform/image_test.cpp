// TImage and the form's canvas: what they show on screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/image.h"

namespace {
// Checks pixels as they are painted: shown_at renders a control into an off-screen picture and
// returns one pixel as a TColor, so colours compare exactly. The image tests use a small
// two-coloured bitmap whose halves reveal position and scale, and the last test paints through the
// form's own OnPaint handler.
TColor shown_at(TControl* c, int x, int y) {
  const QImage img = c->widget()->grab().toImage();
  const QRgb px = img.pixel(x, y);
  return RGB(qRed(px), qGreen(px), qBlue(px));
}

// A 4 by 2 bitmap: left half red, right half blue.
void fill_halves(TBitmap* b) {
  b->SetSize(4, 2);
  b->Canvas->Brush->Color = clRed;
  b->Canvas->FillRect(TRect(0, 0, 2, 2));
  b->Canvas->Brush->Color = clBlue;
  b->Canvas->FillRect(TRect(2, 0, 4, 2));
}
}  // namespace

TEST(Image, ShowsItsBitmapPlainStretchedOrCentred) {
  TForm form(nullptr);
  auto* image = new TImage(&form);
  image->SetBounds(0, 0, 40, 20);
  form.Color = clWhite;
  fill_halves(image->Picture->Bitmap);
  struct Row { bool stretch, center; int x, y; TColor expected; };
  // In the 40 by 20 image, stretching scales the bitmap tenfold, so red ends at x 19. Centring
  // puts its corner at (40 - 4) / 2 = 18 and (20 - 2) / 2 = 9, so x 19 is the last red column and
  // x 20 the first blue one.
  const Row rows[] = {
      {false, false, 1, 1, clRed},  {false, false, 3, 1, clBlue}, {false, false, 10, 10, clWhite},
      {true, false, 5, 10, clRed},  {true, false, 35, 10, clBlue},
      {false, true, 19, 9, clRed},  {false, true, 20, 10, clBlue}, {false, true, 2, 2, clWhite},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.stretch << r.center << " at " << r.x << "," << r.y);
    // One image serves all rows, so each row sets both flags anew.
    image->Stretch = r.stretch;
    image->Center = r.center;
    image->Transparent = false;
    // An image has no background of its own: what lies under it shows where it draws nothing.
    const TColor got = shown_at(&form, r.x, r.y);
    EXPECT_EQ(got, r.expected);
  }
}

TEST(Image, CanvasDrawingCreatesABitmapOfTheImageSizeAndShows) {
  TForm form(nullptr);
  auto* image = new TImage(&form);
  image->SetBounds(0, 0, 30, 10);
  // Asking for the canvas is enough to create the bitmap; its size is checked before anything is
  // drawn.
  TCanvas* canvas = image->Canvas;
  EXPECT_EQ(int(image->Picture->Bitmap->Width), 30);
  EXPECT_EQ(int(image->Picture->Width), 30);
  canvas->Brush->Color = clLime;
  canvas->FillRect(TRect(0, 0, 30, 10));
  EXPECT_EQ(shown_at(image, 29, 9), clLime);
  TBitmap other;
  fill_halves(&other);
  image->Picture->Bitmap = &other;   // a copy
  EXPECT_EQ(int(image->Picture->Bitmap->Width), 4);
  // The operator is called by name to get the plain pointer behind the property for comparison.
  EXPECT_NE(image->Picture->Bitmap.operator TBitmap*(), &other);
  image->AutoSize = true;
  EXPECT_EQ(image->Width, 4);
  EXPECT_EQ(image->Height, 2);
}

TEST(FormCanvas, OnPaintDrawsOverTheBackgroundColour) {
  TForm form(nullptr);
  form.ClientWidth = 50;
  form.ClientHeight = 40;
  form.Color = clYellow;
  form.OnPaint = [&](TObject*) {
    form.Canvas->Brush->Color = clNavy;
    form.Canvas->FillRect(TRect(10, 10, 20, 20));
  };
  // Grabbing the form makes it paint, which runs OnPaint; no Show is needed.
  EXPECT_EQ(shown_at(&form, 15, 15), clNavy);
  EXPECT_EQ(shown_at(&form, 30, 30), clYellow);
}
