// TCanvas rasteriser: the exact pixels of lines, pens, shapes, fills and clipping.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "support/pixel_art.h"

using test_support::blank;
using test_support::dump;
using test_support::paint;

namespace {

// Reads a single row back through pixel_color as one letter per pixel, without the line ends dump
// puts in, so tests can compare it with a plain string.
std::string row_of(const TBitmap& b, int y) {
  std::string s;
  for (int x = 0; x < b.Width; ++x) s += test_support::letter_of(b.pixel_color(x, y));
  return s;
}

// Sets colour, width and style together, so a call that leaves out the last two puts the pen back
// to a solid one-pixel line.
void red_pen(TCanvas* c, int width = 1, TPenStyle style = psSolid) {
  c->Pen->Color = clRed;
  c->Pen->Width = width;
  c->Pen->Style = style;
}

}  // namespace

TEST(CanvasLine, LeavesOutTheLastPixel) {
  struct Row { TPoint from, to; std::vector<TPoint> set; };
  const Row rows[] = {
      {{0, 0}, {10, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
      {{3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{4, 0}, {0, 2}, {{4, 0}, {3, 1}, {2, 1}, {1, 2}}},
      {{5, 5}, {5, 5}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.from.x << "," << r.from.y << " -> " << r.to.x << "," << r.to.y);
    TBitmap b;
    blank(b, 12, 6);
    red_pen(b.Canvas);
    b.Canvas->MoveTo(r.from.x, r.from.y);
    b.Canvas->LineTo(r.to.x, r.to.y);
    EXPECT_EQ(b.Canvas->PenPos, r.to);
    TBitmap want;
    blank(want, 12, 6);
    // The expected picture is set pixel by pixel, so it does not depend on the line drawing under
    // test.
    for (const TPoint& p : r.set) want.Canvas->Pixels[p.x][p.y] = clRed;
    EXPECT_EQ(dump(b), dump(want));
  }
}

// Unlike the one-pixel pen, a wide pen paints a dot for a line of no length. Around 3,3 a width of
// 5 reaches two pixels each way with the corners cut, and 3 gives a full square. An even width has
// no middle pixel, so 2 covers columns and rows 3 and 4, leaning right and down.
TEST(CanvasLine, WidePenDotsAreRoundAndCentred) {
  struct Row { int width; std::string art; };
  const Row rows[] = {
      {5, ".......\n"
          "..rrr..\n"
          ".rrrrr.\n"
          ".rrrrr.\n"
          ".rrrrr.\n"
          "..rrr..\n"
          ".......\n"},
      {2, ".......\n"
          ".......\n"
          ".......\n"
          "...rr..\n"
          "...rr..\n"
          ".......\n"
          ".......\n"},
      {3, ".......\n"
          ".......\n"
          "..rrr..\n"
          "..rrr..\n"
          "..rrr..\n"
          ".......\n"
          ".......\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    TBitmap b;
    blank(b, 7, 7);
    red_pen(b.Canvas, r.width);
    b.Canvas->MoveTo(3, 3);
    b.Canvas->LineTo(3, 3);
    EXPECT_EQ(dump(b), r.art);
  }
}

// A width of 5 adds two pixels beyond both ends, so the stroke from x 3 to 8 covers columns 1 to
// 10 and rows 1 to 5. Row 0 lies just above it and must keep both its white and its 0xAB top byte.
TEST(CanvasLine, WideStrokeHasRoundCapsAndKeepsFourthBytes) {
  TBitmap b;
  blank(b, 12, 7);
  std::vector<std::uint32_t> fourth(12, 0xAB000000u | 0xFFFFFFu);
  std::copy(fourth.begin(), fourth.end(), b.row32(0));   // a white row with a marked fourth byte
  red_pen(b.Canvas, 5);
  b.Canvas->MoveTo(3, 3);
  b.Canvas->LineTo(8, 3);
  EXPECT_EQ(dump(b), "............\n"
                     "..rrrrrrrr..\n"
                     ".rrrrrrrrrr.\n"
                     ".rrrrrrrrrr.\n"
                     ".rrrrrrrrrr.\n"
                     "..rrrrrrrr..\n"
                     "............\n");
  for (int x = 0; x < 12; ++x) EXPECT_EQ(b.row32(0)[x] >> 24, 0xABu);
}

// The brush decides what happens in the gaps of a styled pen: a solid brush paints them in its
// colour, a clear one leaves the background. A dot is three pixels on and three off. A clear pen
// paints nothing, not even gaps.
TEST(CanvasLine, PenStylesAtWidthOne) {
  struct Row { TPenStyle style; TBrushStyle brush; std::string row; };
  const Row rows[] = {
      {psDot, bsSolid, "rrrgggrrrggg....."},
      {psDot, bsClear, "rrr...rrr........"},
      {psDashDot, bsSolid, "rrrrrrrrrggggggrr"},
      {psSolid, bsSolid, "rrrrrrrrrrrr....."},
      {psClear, bsSolid, "................."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    TBitmap b;
    blank(b, 17, 1);
    red_pen(b.Canvas, 1, r.style);
    b.Canvas->Brush->Color = clLime;
    b.Canvas->Brush->Style = r.brush;
    b.Canvas->MoveTo(0, 0);
    // The dash-dot line runs the full 17 pixels because its dash takes 9 and its gap 6, so 12
    // would end before the dot begins.
    b.Canvas->LineTo(r.style == psDashDot ? 17 : 12, 0);
    EXPECT_EQ(row_of(b, 0), r.row);
  }
  // Wider pens ignore the style.
  TBitmap b;
  blank(b, 8, 3);
  // With one pixel of cap at both ends, the stroke from 1 to 6 covers columns 0 to 7, so any gap
  // left by the dot style would show in the row.
  red_pen(b.Canvas, 3, psDot);
  b.Canvas->MoveTo(1, 1);
  b.Canvas->LineTo(6, 1);
  EXPECT_EQ(row_of(b, 1), "rrrrrrrr");
}

TEST(CanvasLine, FarEndsKeepTheDashPhase) {
  // A dotted line from far outside: only the visible steps are drawn, in the phase they would
  // have had if every step had been walked.
  const int far = 1000000000;
  TBitmap b;
  blank(b, 12, 3);
  red_pen(b.Canvas, 1, psDot);
  b.Canvas->Brush->Color = clLime;
  b.Canvas->MoveTo(-far, 1);
  b.Canvas->LineTo(12, 1);
  b.Canvas->MoveTo(0, 0);
  b.Canvas->LineTo(far, 1);   // a ray: rises one row only halfway along
  std::string want;
  // The phase counts steps from the line's start, which are far + x at column x. As 1000000000 % 6
  // is 4, columns 0 and 1 are still in a gap and the next dot starts at column 2. The sum stays
  // within int.
  for (int x = 0; x < 12; ++x) want += (far + x) % 6 < 3 ? 'r' : 'g';
  EXPECT_EQ(row_of(b, 1), want);
  EXPECT_EQ(row_of(b, 0), "rrrgggrrrggg");
  EXPECT_EQ(row_of(b, 2), "............");
}

// The right and bottom edges of the box are exclusive: 0,0,11,11 covers pixels 0 to 10 with the
// centre at 5. The bitmap is two pixels larger so that paint spilling over would be seen.
TEST(CanvasShape, EllipseStaysInsideItsBox) {
  for (const bool filled : {false, true}) {
    SCOPED_TRACE(filled);
    TBitmap b;
    blank(b, 13, 13);
    red_pen(b.Canvas);
    b.Canvas->Brush->Style = filled ? bsSolid : bsClear;
    b.Canvas->Brush->Color = clBlue;
    b.Canvas->Ellipse(0, 0, 11, 11);
    // One counter serves both edges: it walks down column 11 and, with the coordinates swapped,
    // along row 11.
    for (int y = 0; y < 13; ++y) {
      EXPECT_EQ(b.pixel_color(11, y), clWhite);
      EXPECT_EQ(b.pixel_color(y, 11), clWhite);
    }
    EXPECT_EQ(b.pixel_color(0, 5), clRed);
    EXPECT_EQ(b.pixel_color(10, 5), clRed);
    EXPECT_EQ(b.pixel_color(5, 0), clRed);
    EXPECT_EQ(b.pixel_color(5, 10), clRed);
    EXPECT_EQ(b.pixel_color(0, 0), clWhite);
    EXPECT_EQ(b.pixel_color(5, 5), filled ? clBlue : clWhite);
    // Symmetric both ways.
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x) {
        // Pixel x mirrors to 10 - x because the last painted column is 10, not 11.
        EXPECT_EQ(b.pixel_color(x, y), b.pixel_color(10 - x, y));
        EXPECT_EQ(b.pixel_color(x, y), b.pixel_color(x, 10 - y));
      }
  }
}

// Outlines come out as r and interiors as b. Lambdas without captures convert to the plain
// function pointer in the row, so a case can be any sequence of canvas calls.
TEST(CanvasShape, SmallShapesPixelByPixel) {
  struct Row { const char* name; void (*draw)(TCanvas*); std::string art; };
  const Row rows[] = {
      {"ellipse 7x5", [](TCanvas* c) { c->Ellipse(0, 0, 7, 5); },
       ".rrrrr.\n"
       "rbbbbbr\n"
       "rbbbbbr\n"
       "rbbbbbr\n"
       ".rrrrr.\n"},
      {"circle 5x5", [](TCanvas* c) { c->Ellipse(1, 0, 6, 5); },
       "..rrr..\n"
       ".rbbbr.\n"
       ".rbbbr.\n"
       ".rbbbr.\n"
       "..rrr..\n"},
      {"flat ellipse", [](TCanvas* c) { c->Ellipse(0, 2, 7, 3); },
       ".......\n.......\nrrrrrrr\n.......\n.......\n"},
      {"rectangle", [](TCanvas* c) { c->Rectangle(1, 1, 6, 4); },
       ".......\n.rrrrr.\n.rbbbr.\n.rrrrr.\n.......\n"},
      {"clear pen fills the whole box", [](TCanvas* c) { c->Pen->Style = psClear; c->Rectangle(1, 1, 6, 4); },
       ".......\n.bbbbb.\n.bbbbb.\n.bbbbb.\n.......\n"},
      {"round rectangle", [](TCanvas* c) { c->RoundRect(0, 0, 7, 5, 4, 4); },
       ".rrrrr.\n"
       "rbbbbbr\n"
       "rbbbbbr\n"
       "rbbbbbr\n"
       ".rrrrr.\n"},
      {"triangle", [](TCanvas* c) { c->Polygon({Point(0, 4), Point(3, 1), Point(6, 4)}); },
       ".......\n...r...\n..rbr..\n.rbbbr.\nrrrrrrr\n"},
      {"polyline leaves out its last point", [](TCanvas* c) { c->Polyline({Point(0, 0), Point(3, 0), Point(3, 3)}); },
       "rrrr...\n...r...\n...r...\n.......\n.......\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TBitmap b;
    blank(b, 7, 5);
    // The pen is prepared before the case draws, which lets the clear-pen case override the style.
    red_pen(b.Canvas);
    b.Canvas->Brush->Color = clBlue;
    r.draw(b.Canvas);
    EXPECT_EQ(dump(b), r.art);
  }
}

TEST(CanvasShape, ArcPieAndChordKeepTheirSide) {
  // From the ray to the right counter-clockwise to the ray upwards: the top-right quarter.
  for (const char* kind : {"arc", "pie", "chord"}) {
    SCOPED_TRACE(kind);
    TBitmap b;
    blank(b, 11, 11);
    red_pen(b.Canvas);
    b.Canvas->Brush->Color = clBlue;
    const std::string k = kind;
    if (k == "arc") b.Canvas->Arc(0, 0, 11, 11, 10, 5, 5, 0);
    if (k == "pie") b.Canvas->Pie(0, 0, 11, 11, 10, 5, 5, 0);
    if (k == "chord") b.Canvas->Chord(0, 0, 11, 11, 10, 5, 5, 0);
    EXPECT_EQ(b.pixel_color(10, 5), clRed);
    EXPECT_EQ(b.pixel_color(5, 0), clRed);
    // These two points tell the kinds apart. The chord joins 10,5 and 5,0, where x - y is 5. At
    // 8,2 the difference is 6, between chord and curve, so pie and chord both fill it. At 6,4 it
    // is 2, on the centre's side, which only the pie fills.
    EXPECT_EQ(b.pixel_color(8, 2), k == "arc" ? clWhite : clBlue);
    EXPECT_EQ(b.pixel_color(6, 4), k == "pie" ? clBlue : clWhite);
    // Column 5 and row 5 are left out of the check because the straight edges of the pie run along
    // them.
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x)
        if (x < 5 || y > 5) {
          EXPECT_EQ(b.pixel_color(x, y), clWhite) << x << "," << y;
        }
  }
}

// The colour argument changes meaning with the style: for fsSurface it is the colour to be
// replaced, for fsBorder the colour that stops the fill. The paint itself comes from the brush. A
// red border fill from 4,0 runs over the b pixels but cannot enter the white pixel enclosed at
// 3,3.
TEST(CanvasFill, SurfaceAndBorderAreFourConnected) {
  const std::string art = "..b..\n"
                          ".b...\n"
                          "b.rrr\n"
                          "..r.r\n"
                          "..rrr\n";
  struct Row { TPoint at; TColor c; TFillStyle style; std::string want; };
  const Row rows[] = {
      // Diagonal neighbours do not carry the fill.
      {{0, 0}, clWhite, fsSurface, "ggb..\ng b...\nb.rrr\n..r.r\n..rrr\n"},
      {{4, 0}, clWhite, fsSurface, "..bgg\n.bggg\nb.rrr\n..r.r\n..rrr\n"},
      // A border fill crosses other colours and stops only at the border colour.
      {{4, 0}, clRed, fsBorder, "ggggg\nggggg\nggrrr\nggr.r\nggrrr\n"},
      {{3, 3}, clRed, fsBorder, "..b..\n.b...\nb.rrr\n..rgr\n..rrr\n"},
      {{2, 2}, clWhite, fsSurface, art},   // seed is not of the surface colour: nothing
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.at.x << "," << r.at.y << " style " << r.style);
    TBitmap b;
    paint(b, art);
    b.Canvas->Brush->Color = clLime;
    b.Canvas->FloodFill(r.at.x, r.at.y, r.c, r.style);
    std::string want = r.want;
    // A space in an expected picture stands for no pixel, so it is removed before the comparison
    // with dump.
    std::erase(want, ' ');
    EXPECT_EQ(dump(b), want);
  }
}

TEST(CanvasClip, EveryPrimitiveStaysInsideTheClipRectangle) {
  using Draw = void (*)(TCanvas*);
  const Draw draws[] = {
      [](TCanvas* c) { c->MoveTo(0, 3); c->LineTo(9, 3); },
      [](TCanvas* c) { c->Pen->Width = 4; c->MoveTo(0, 0); c->LineTo(9, 6); },
      [](TCanvas* c) { c->Ellipse(0, 0, 9, 7); },
      [](TCanvas* c) { c->Rectangle(0, 0, 9, 7); },
      [](TCanvas* c) { c->Polygon({Point(0, 0), Point(8, 0), Point(0, 6)}); },
      [](TCanvas* c) { c->FloodFill(3, 3, clWhite, fsSurface); },
      [](TCanvas* c) { c->Pixels[1][1] = clRed; c->Pixels[3][3] = clRed; },
  };
  for (std::size_t i = 0; i < std::size(draws); ++i) {
    SCOPED_TRACE(i);
    TBitmap b;
    blank(b, 9, 7);
    red_pen(b.Canvas);
    b.Canvas->Brush->Color = clRed;
    // Right and bottom are exclusive here too, which leaves columns 2 to 5 and rows 2 to 4 open to
    // drawing.
    b.Canvas->set_clip_rect(Rect(2, 2, 6, 5));
    draws[i](b.Canvas);
    bool inside_touched = false;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        const bool in = x >= 2 && x < 6 && y >= 2 && y < 5;
        if (!in) {
          EXPECT_EQ(b.pixel_color(x, y), clWhite) << x << "," << y;
        }
        if (in && b.pixel_color(x, y) != clWhite) inside_touched = true;
      }
    // Without this a primitive that drew nothing under a clip would pass.
    EXPECT_TRUE(inside_touched);
  }
}

// Clipping may only hide pixels, never move them. Two bitmaps get the same calls and only one has
// a clip, so a dash phase restarted at the clip edge or a shape cut to fit would differ inside it.
TEST(CanvasClip, ClippedShapesMatchTheUnclippedOnesInside) {
  struct Row { TPenStyle style; int width; };
  for (const Row r : {Row{psSolid, 1}, Row{psDot, 1}, Row{psDashDotDot, 1}, Row{psSolid, 6}}) {
    SCOPED_TRACE(testing::Message() << "style " << r.style << " width " << r.width);
    TBitmap whole, part;
    for (TBitmap* b : {&whole, &part}) {
      blank(*b, 60, 50);
      red_pen(b->Canvas, r.width, r.style);
      b->Canvas->Brush->Color = clBlue;
    }
    const TRect clip = Rect(20, 3, 45, 30);
    part.Canvas->set_clip_rect(clip);
    for (TBitmap* b : {&whole, &part}) {
      b->Canvas->Ellipse(5, 2, 58, 47);
      b->Canvas->RoundRect(8, 10, 40, 40, 12, 9);
      // The line starts 420 columns left of the clip and enters it near row 4, so its dashes there
      // depend on steps that are never visible.
      b->Canvas->MoveTo(-400, 49);
      b->Canvas->LineTo(59, 0);
    }
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool in = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
        EXPECT_EQ(part.pixel_color(x, y), in ? whole.pixel_color(x, y) : clWhite) << x << "," << y;
      }
  }
}

// Xor with 255,0,255 turns 10,20,30 into 245,20,225, and the second pass turns it back. The invert
// that follows relies on that restored background and ignores the pen colour: each channel becomes
// 255 minus itself, so 10 gives 245.
TEST(CanvasPen, XorTwiceRestoresAndNotInverts) {
  TBitmap b;
  blank(b, 6, 1, RGB(10, 20, 30));
  b.Canvas->Pen->Mode = pmXor;
  b.Canvas->Pen->Color = RGB(255, 0, 255);
  for (int i = 0; i < 2; ++i) {
    b.Canvas->MoveTo(0, 0);
    b.Canvas->LineTo(3, 0);
  }
  EXPECT_EQ(b.pixel_color(1, 0), RGB(10, 20, 30));
  b.Canvas->Pen->Mode = pmNot;
  b.Canvas->MoveTo(0, 0);
  b.Canvas->LineTo(3, 0);
  EXPECT_EQ(b.pixel_color(2, 0), RGB(245, 235, 225));
  // Column 3 is the end point of the lines, so it keeps the background in both modes.
  EXPECT_EQ(b.pixel_color(3, 0), RGB(10, 20, 30));
}
