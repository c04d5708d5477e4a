// TBitmap: bottom-up rows, byte order, size changes, copies; canvas pixel access and blits.
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "support/pixel_art.h"

using test_support::dump;

namespace {
// Gives b the size w x h in one colour. The tests then compare dump's text, one letter for a pixel
// and one line for a row from the top: '.' is white, 'k' black, 'r' red and 'b' blue.
void fill(TBitmap& b, int w, int h, TColor c) { test_support::blank(b, w, h, c); }
}  // namespace

TEST(Bitmap, RowsAreBottomUpWithNegativeStride) {
  struct Row { int w, h; };
  for (const Row r : {Row{1, 1}, Row{7, 1}, Row{3, 2}, Row{5, 4}}) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
    TBitmap b;
    b.PixelFormat = pf32bit;
    b.SetSize(r.w, r.h);
    EXPECT_EQ(b.stride(), -4 * r.w);
    auto* top = static_cast<std::uint8_t*>(b.ScanLine[0]);
    auto* bottom = static_cast<std::uint8_t*>(b.ScanLine(r.h - 1));
    // For 5 x 4 the distance is 4 * 5 * 3 = 60 bytes.
    EXPECT_EQ(top - bottom, std::ptrdiff_t(4) * r.w * (r.h - 1));   // row 0 at the highest address
    // A bitmap one row high has no row 1, and asking for it would throw.
    if (r.h > 1) {
      EXPECT_EQ(static_cast<std::uint8_t*>(b.ScanLine[1]) - top, std::ptrdiff_t(b.stride()));
    }
  }
}

TEST(Bitmap, PixelBytesAreBlueGreenRedZero) {
  TBitmap b;
  b.SetSize(2, 2);
  // Marks both pixels of the bottom row, 2 * 4 bytes, so that the write below shows exactly which
  // bytes it changes.
  std::memset(b.ScanLine[1], 0xEE, 8);
  b.Canvas->Pixels[1][1] = RGB(10, 20, 30);
  // Pixels takes x first and then y, so [1][1] is the second pixel of row 1, four bytes in.
  const auto* p = static_cast<const std::uint8_t*>(b.ScanLine[1]) + 4;
  EXPECT_EQ(p[0], 30);
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 10);
  EXPECT_EQ(p[3], 0);
  EXPECT_EQ(TColor(b.Canvas->Pixels[1][1]), RGB(10, 20, 30));
  EXPECT_EQ(p[-1], 0xEE);   // the neighbour's fourth byte is not touched
}

TEST(Bitmap, OutOfRangeAccess) {
  TBitmap b;
  fill(b, 3, 2, clWhite);
  EXPECT_THROW(b.ScanLine[2], EInvalidGraphicOperation);
  EXPECT_THROW(b.ScanLine[-1], EInvalidGraphicOperation);
  // One point just outside each of the four edges. Unlike ScanLine, Pixels does not throw there: a
  // read gives -1.
  for (const TPoint p : {Point(-1, 0), Point(3, 0), Point(0, 2), Point(0, -1)}) {
    EXPECT_EQ(TColor(b.Canvas->Pixels[p.x][p.y]), -1);
    b.Canvas->Pixels[p.x][p.y] = clRed;   // ignored
  }
  EXPECT_EQ(dump(b), "...\n...\n");
}

TEST(Bitmap, ResizeKeepsTopLeftAndClearsTheRest) {
  TBitmap b;
  fill(b, 2, 2, clRed);
  // Width and Height are set one after the other, so the bitmap passes through 3 x 2; the red
  // square must survive both steps.
  b.Width = 3;
  b.Height = 3;
  EXPECT_EQ(dump(b), "rrk\nrrk\nkkk\n");
  b.SetSize(1, 1);
  EXPECT_EQ(dump(b), "r\n");
  b.SetSize(-4, 2);
  EXPECT_TRUE(b.Empty);
  // 2^20 * 2^20 pixels of 4 bytes are 2^42 bytes, a product that would wrap to 0 in 32 bits; the
  // size has to be computed wider to be refused.
  EXPECT_THROW(b.SetSize(1 << 20, 1 << 20), EOutOfMemory);
}

// Planes of a megabyte and more come straight from the system: they must start black too,
// also where a plane of the same size was just given back, and copies and resizes keep pixels.
TEST(Bitmap, LargePlanesStartBlackAndKeepPixels) {
  // The second round asks for the size the first has just freed, full of 0x5A bytes, so reused
  // memory that was not cleared would show up.
  for (int round = 0; round < 2; ++round) {
    TBitmap b;
    b.SetSize(1000, 700);
    bool black = true;
    // A sample in steps of 7 rows and 3 pixels is enough to notice a dirty plane and keeps the
    // test quick.
    for (int y = 0; y < 700; y += 7)
      for (int x = 0; x < 1000; x += 3) black = black && b.row32(y)[x] == 0;
    EXPECT_TRUE(black) << "round " << round;
    for (int y = 0; y < 700; ++y) std::memset(b.row32(y), 0x5A, 4000);   // dirty it before it is freed
  }
  TBitmap a, c;
  a.SetSize(1000, 700);
  a.row32(0)[0] = 7;
  a.row32(699)[999] = 9;
  c.Assign(&a);
  EXPECT_EQ(c.row32(0)[0], 7u);
  EXPECT_EQ(c.row32(699)[999], 9u);
  // Rows grow from 1000 to 1200 pixels, so each old row must move to a new offset. Pixel (999,
  // 699) keeps its 9, and (1000, 699), just past the old edge, must be black.
  c.SetSize(1200, 900);
  EXPECT_EQ(c.row32(0)[0], 7u);
  EXPECT_EQ(c.row32(699)[999], 9u);
  EXPECT_EQ(c.row32(699)[1000], 0u);
  EXPECT_EQ(c.row32(899)[1199], 0u);
}

TEST(Bitmap, AssignCopiesSizePixelsAndTransparency) {
  TBitmap a, b;
  fill(a, 3, 1, clBlue);
  a.Canvas->Pixels[0][0] = clRed;
  a.Transparent = true;
  a.TransparentColor = clBlue;
  b.Assign(&a);
  a.Canvas->Pixels[1][0] = clRed;   // the copy is independent
  EXPECT_EQ(dump(b), "rbb\n");
  EXPECT_TRUE(b.Transparent);
  EXPECT_EQ(TColor(b.TransparentColor), clBlue);
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, TransparentColourDefaultsToBottomLeftPixel) {
  TBitmap b;
  fill(b, 2, 2, clWhite);
  // In a bitmap two rows high, (0, 1) is the bottom-left pixel.
  b.Canvas->Pixels[0][1] = clLime;
  EXPECT_EQ(TColor(b.TransparentColor), clLime);
  b.TransparentColor = clRed;
  // Setting a colour also ends the automatic choice, so the corner pixel no longer counts.
  EXPECT_EQ(b.TransparentMode, tmFixed);
  EXPECT_EQ(TColor(b.TransparentColor), clRed);
}

TEST(Canvas, ClipRectLimitsPixelsAndFills) {
  TBitmap b;
  fill(b, 4, 3, clWhite);
  b.Canvas->set_clip_rect(Rect(1, 1, 3, 9));
  // The right and bottom edges are exclusive, and the bottom of 9 is cut to the bitmap's height of
  // 3.
  EXPECT_EQ(TRect(b.Canvas->ClipRect), Rect(1, 1, 3, 3));
  b.Canvas->Brush->Color = clRed;
  // Asks for the whole bitmap, but just columns 1 and 2 of rows 1 and 2 change; the blue pixel at
  // (0, 0) is dropped as well until the clip is cleared.
  b.Canvas->FillRect(Rect(0, 0, 4, 3));
  b.Canvas->Pixels[0][0] = clBlue;
  EXPECT_EQ(dump(b), "....\n.rr.\n.rr.\n");
  b.Canvas->clear_clip();
  b.Canvas->Pixels[0][0] = clBlue;
  EXPECT_EQ(dump(b), "b...\n.rr.\n.rr.\n");
}

TEST(Canvas, FrameRectAndClearBrush) {
  TBitmap b;
  fill(b, 5, 4, clWhite);
  b.Canvas->Brush->Color = clRed;
  // The frame is one pixel wide, drawn with the brush, and lies inside the rectangle: right edge 4
  // means that column 3 is red and column 4 stays white.
  b.Canvas->FrameRect(Rect(0, 0, 4, 4));
  // A clear brush paints nothing, so the fill below must leave the frame and the white as they
  // are.
  b.Canvas->Brush->Style = bsClear;
  b.Canvas->FillRect(Rect(0, 0, 5, 4));
  EXPECT_EQ(dump(b), "rrrr.\nr..r.\nr..r.\nrrrr.\n");
}

TEST(Canvas, DrawSkipsTransparentColour) {
  TBitmap dst, src;
  fill(dst, 4, 2, clWhite);
  fill(src, 2, 2, clBlue);
  src.Canvas->Pixels[1][0] = clRed;
  dst.Canvas->Draw(1, 0, &src);
  EXPECT_EQ(dump(dst), ".br.\n.bb.\n");
  src.Transparent = true;   // automatic key: the bottom-left pixel, blue
  fill(dst, 4, 2, clWhite);
  // With blue as the key, the red pixel at (1, 0) of the source is all that is drawn: here it
  // lands at (3, 0), and in the next call at (0, 1).
  dst.Canvas->Draw(2, 0, &src);
  dst.Canvas->Draw(-1, 1, &src);   // partly outside: clipped, no fault
  EXPECT_EQ(dump(dst), "...r\nr...\n");
}

TEST(Canvas, StretchDrawNearestNeighbourAndMirror) {
  TBitmap dst, src;
  fill(src, 2, 1, clRed);
  src.Canvas->Pixels[1][0] = clBlue;
  fill(dst, 6, 2, clWhite);
  dst.Canvas->StretchDraw(Rect(0, 0, 4, 2), &src);
  EXPECT_EQ(dump(dst), "rrbb..\nrrbb..\n");
  // Columns 3 to 5 are filled from right to left: red goes to column 5 and blue to 4 and 3.
  // Without the mirroring red would be in column 3.
  dst.Canvas->StretchDraw(Rect(6, 0, 3, 1), &src);   // right left of left: mirrored
  EXPECT_EQ(dump(dst), "rrbbbr\nrrbb..\n");
  // The source becomes red, blue, red, blue. Halved, the centres of the two target pixels fall at
  // 0.5 * 2 = 1 and 1.5 * 2 = 3, both blue.
  fill(src, 4, 1, clRed);
  src.Canvas->Pixels[1][0] = clBlue;
  src.Canvas->Pixels[3][0] = clBlue;
  dst.Canvas->StretchDraw(Rect(0, 1, 2, 2), &src);   // halving takes the pixel under each centre
  EXPECT_EQ(dump(dst), "rrbbbr\nbbbb..\n");
}

TEST(Canvas, CopyRectOntoItselfAndCopyModes) {
  TBitmap b;
  fill(b, 4, 1, clWhite);
  b.Canvas->Pixels[0][0] = clRed;
  b.Canvas->Pixels[1][0] = clBlue;
  // The row "rb.." must be read as it was before the copy; copying pixel by pixel from the left in
  // place would smear red into "rrrr".
  b.Canvas->CopyRect(Rect(1, 0, 4, 1), b.Canvas, Rect(0, 0, 3, 1));   // overlapping shift right
  EXPECT_EQ(dump(b), "rrb.\n");
  TBitmap src;
  fill(src, 4, 1, clWhite);
  b.Canvas->CopyMode = cmSrcInvert;   // white XOR colour = its inverse
  b.Canvas->CopyRect(Rect(0, 0, 4, 1), src.Canvas, Rect(0, 0, 4, 1));
  EXPECT_EQ(b.pixel_color(0, 0), clAqua);
  EXPECT_EQ(b.pixel_color(3, 0), clBlack);
  b.Canvas->CopyMode = cmSrcAnd;
  // AND with white changes no bits, so the aqua left by the XOR stays.
  b.Canvas->CopyRect(Rect(0, 0, 4, 1), src.Canvas, Rect(0, 0, 4, 1));
  EXPECT_EQ(b.pixel_color(0, 0), clAqua);
}

TEST(Font, SizeAndHeightFollowEachOther) {
  TFont f;
  EXPECT_EQ(int(f.Size), 8);
  // At 96 dots per inch the height is -(size * 96 / 72), rounded: 8 gives 10.67, so -11, and 10
  // gives 13.33, so -13. Back again, 15 * 72 / 96 = 11.25 gives size 11.
  EXPECT_EQ(int(f.Height), -11);
  f.Size = 10;
  EXPECT_EQ(int(f.Height), -13);
  f.Height = -15;
  EXPECT_EQ(int(f.Size), 11);
  f.Style = TFontStyles() << fsBold << fsItalic;
  EXPECT_TRUE(f.Style.Contains(fsItalic));
  f.Style >> fsItalic;
  EXPECT_FALSE(f.Style.Contains(fsItalic));
  EXPECT_TRUE(f.Style.Contains(fsBold));
}

TEST(Canvas, SystemColoursAreResolvedWhenDrawn) {
  TBitmap b;
  fill(b, 3, 1, clWhite);
  // A system colour is an index and not an RGB value, so both the brush fill and the single pixel
  // write must look it up before storing it.
  b.Canvas->Brush->Color = clBtnFace;
  b.Canvas->FillRect(Rect(0, 0, 1, 1));
  b.Canvas->Pixels[1][0] = clWindowText;
  EXPECT_EQ(b.pixel_color(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(b.pixel_color(1, 0), ColorToRGB(clWindowText));
}

// A new bitmap often takes a freed one's address; its serial is never the freed one's.
TEST(BitmapSerial, ANewBitmapNeverHasAFreedOnesSerial) {
  for (int i = 0; i < 8; ++i) {
    auto* first = new TBitmap();
    // Address and serial are taken before the delete, as the object may not be read after it.
    const void* address = first;
    const std::uint64_t serial = first->Serial();
    delete first;
    auto* second = new TBitmap();
    // Whether the address is reused is up to the allocator, hence the eight tries. The serials
    // must differ either way; the message just says which case failed.
    EXPECT_NE(second->Serial(), serial) << (static_cast<const void*>(second) == address ? "same address" : "");
    delete second;
  }
}
