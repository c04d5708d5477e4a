// Canvas text and the Qt bridges: aliased text in two colours, clipping, QImage and clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "support/pixel_art.h"

using test_support::blank;

namespace {

// Draws text on small in-memory bitmaps and checks the result pixel by pixel, then carries bitmaps
// to QImage and the clipboard and back. The text tests share one table of fonts and one helper
// that always sets red, so any red pixel on the white ground comes from a character. The brush
// decides the rest: a coloured one fills behind the text, a clear one leaves the ground alone.
struct FontCase {
  const char* name;
  int size;
  TFontStyles style;
};

// Other tests pick entries by position, [0] the plain 8 point face and [1] the bold one, so a new
// case belongs at the end.
std::vector<FontCase> font_cases() {
  return {{"Tahoma", 8, TFontStyles()},
          {"Tahoma", 10, TFontStyles() << fsBold},
          {"Courier New", 10, TFontStyles() << fsItalic << fsUnderline},
          {"Times New Roman", 14, TFontStyles() << fsStrikeOut}};
}

void set_font(TCanvas* c, const FontCase& f) {
  c->Font->Name = f.name;
  c->Font->Size = f.size;
  c->Font->Style = f.style;
  c->Font->Color = clRed;
}

}  // namespace

TEST(CanvasText, OpaqueTextHasOnlyTwoColoursInItsCell) {
  for (const FontCase& f : font_cases()) {
    SCOPED_TRACE(testing::Message() << f.name << " " << f.size);
    TBitmap b;
    blank(b, 160, 40);
    set_font(b.Canvas, f);
    b.Canvas->Brush->Color = clBlue;
    const AnsiString text = "Wq Привет 09"_a;
    const int w = b.Canvas->TextWidth(text), h = b.Canvas->TextHeight(text);
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 5);
    b.Canvas->TextOut(10, 8, text);
    // Drawing moves the pen to the right end of the text and keeps its top: a width of 70 gives
    // (80, 8).
    EXPECT_EQ(b.Canvas->PenPos, Point(10 + w, 8));
    int red = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 160; ++x) {
        const TColor c = b.pixel_color(x, y);
        const bool in_cell = x >= 10 && x < 10 + w && y >= 8 && y < 8 + h;
        if (c == clRed) ++red;
        if (in_cell) {
          EXPECT_TRUE(c == clRed || c == clBlue) << x << "," << y;
        } else {
          // Strokes may overhang the measured cell, as slanted letters can, so red is allowed
          // here, but the blue background is not.
          EXPECT_TRUE(c == clRed || c == clWhite) << x << "," << y;
        }
      }
    // Without a minimum count, a canvas that drew no characters would pass the colour checks.
    EXPECT_GT(red, 20);
  }
}

TEST(CanvasText, ClearBrushChangesOnlyCharacterPixels) {
  TBitmap b;
  blank(b, 90, 30);
  // The 0x77 mark exposes a rewrite that pixel_color might not show, such as white stored again
  // with another fourth byte.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 90; ++x) b.row32(y)[x] = 0x77FFFFFFu;   // white, marked fourth byte
  b.Canvas->Brush->Style = bsClear;
  set_font(b.Canvas, font_cases()[1]);
  b.Canvas->TextOut(2, 2, "Text 123");
  int changed = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 90; ++x) {
      const std::uint32_t v = b.row32(y)[x];
      if (v != 0x77FFFFFFu) {
        EXPECT_EQ(v, platform::pixel_of(clRed));
        ++changed;
      }
    }
  EXPECT_GT(changed, 20);
}

TEST(CanvasText, SamePixelsEveryTimeAndClipped) {
  TBitmap a, b;
  for (TBitmap* x : {&a, &b}) {
    blank(*x, 120, 30);
    set_font(x->Canvas, font_cases()[0]);
    x->Canvas->TextOut(3, 3, "Morlinta 1251 Ёё"_a);
  }
  EXPECT_EQ(test_support::dump(a), test_support::dump(b));

  blank(b, 120, 30);
  set_font(b.Canvas, font_cases()[0]);
  b.Canvas->Brush->Color = clBlue;
  // The text starts at (3, 3), above and left of the rectangle, so its first columns and rows must
  // be cut off.
  b.Canvas->TextRect(Rect(5, 5, 20, 12), 3, 3, "Morlinta");
  b.Canvas->set_clip_rect(Rect(60, 0, 70, 30));
  b.Canvas->TextOut(50, 3, "Morlinta");
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      // Right and bottom edges are exclusive: x = 19 may be painted, x = 20 may not.
      const bool in = (x >= 5 && x < 20 && y >= 5 && y < 12) || (x >= 60 && x < 70);
      if (!in) {
        EXPECT_EQ(b.pixel_color(x, y), clWhite) << x << "," << y;
      }
    }
  EXPECT_EQ(b.pixel_color(5, 5), clBlue);   // the opaque brush fills the whole rectangle
}

TEST(BitmapQt, QImageBothWays) {
  TBitmap b;
  blank(b, 3, 2);
  // The column index comes first, so Pixels[2][1] below is x 2, y 1.
  b.Canvas->Pixels[0][0] = RGB(1, 2, 3);
  b.Canvas->Pixels[2][1] = clRed;
  const QImage img = platform::to_qimage(b);
  EXPECT_EQ(img.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(img.pixel(2, 1), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));
  QImage argb(2, 1, QImage::Format_ARGB32);
  argb.setPixel(0, 0, qRgba(10, 20, 30, 255));
  argb.setPixel(1, 0, qRgba(40, 50, 60, 255));
  platform::assign_qimage(b, argb);
  EXPECT_EQ(b.Width, 2);
  EXPECT_EQ(b.pixel_color(1, 0), RGB(40, 50, 60));
  // The source alpha of 255 is not carried over; the fourth byte is stored as zero.
  EXPECT_EQ(b.row32(0)[0] >> 24, 0u);
}

TEST(BitmapQt, SystemClipboardImage) {
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) GTEST_SKIP() << "no clipboard on this platform";
  TBitmap b, back;
  blank(b, 4, 3);
  b.Canvas->Pixels[3][2] = clLime;
  ASSERT_TRUE(platform::put_clipboard_bitmap(b));
  if (cb->image().isNull()) GTEST_SKIP() << "the platform's clipboard keeps no images";
  ASSERT_TRUE(platform::get_clipboard_bitmap(back));
  EXPECT_EQ(test_support::dump(back), test_support::dump(b));
  cb->clear();
  EXPECT_FALSE(platform::get_clipboard_bitmap(back));
  EXPECT_EQ(back.Width, 4);   // unchanged when the clipboard holds no image
}
