// src/ui/picker_icons.cpp: the tool picker's icons.
#include "ui/picker_icons.h"

#include <array>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace ui {

namespace {
// Draws the tool picker's icons with plain canvas calls at fixed pixel coordinates, so they do not
// scale. picker_icon prepares a bitmap in a key colour, draw_picker_icon chooses one of three
// drawing routines by mode, and these build each picture from the small helpers below. The
// canvas's pen and brush are the shared state: a shape uses whatever was set last, so setting and
// drawing must keep their order. Shapes are opaque unless the brush is clear, and many icons
// depend on later shapes covering earlier ones.
constexpr TColor kInk = RGB(40, 40, 40), kPaint = RGB(48, 111, 160), kSecond = RGB(200, 80, 40);

// Sets all three pen properties, so it also ends a dotted or clear style left by an earlier shape.
// A caller that wants another style must set it after this call.
void pen(TCanvas* c, TColor colour, int width) {
  c->Pen->Color = colour;
  c->Pen->Width = width;
  c->Pen->Style = psSolid;
}
// With filled false the shapes drawn next are outlines only and what lies under them stays
// visible.
void brush(TCanvas* c, TColor colour, bool filled) {
  c->Brush->Color = colour;
  c->Brush->Style = filled ? bsSolid : bsClear;
}

// Starts from a thin ink pen and a clear brush, and each case changes only what differs. The
// outline tools, such as the frame and the triangle, rely on that clear brush to stay hollow.
void tool_icon(TCanvas* c, int item) {
  pen(c, kInk, 1);
  brush(c, kPaint, false);
  switch (item) {
    case 0: c->MoveTo(4, 27); c->LineTo(27, 4); break;                            // pen
    case 1: pen(c, kPaint, 5); c->MoveTo(6, 25); c->LineTo(25, 6); break;         // brush
    case 2:                                                                       // invertor
      brush(c, kInk, true);
      c->Rectangle(4, 4, 28, 28);
      brush(c, clWhite, true);
      // A white triangle over the upper left half of the black square. Its far vertices are at 27
      // because a rectangle ending at 28 leaves that column and row out, while polygon vertices
      // are drawn.
      c->Polygon({TPoint(4, 4), TPoint(27, 4), TPoint(4, 27)});
      break;
    case 3: case 4:                                                               // fills
      brush(c, item == 3 ? kPaint : kSecond, true);
      c->Rectangle(4, 8, 24, 28);
      c->Ellipse(22, 3, 29, 10);
      break;
    case 5: pen(c, kInk, 2); c->MoveTo(4, 24); c->LineTo(27, 8); break;           // line
    // Items 6 and 8 share one hollow ellipse and differ by pen colour; 7 and 9 are the filled pair
    // and differ by brush colour.
    case 6: case 8: pen(c, item == 6 ? kInk : kSecond, 2); c->Ellipse(4, 6, 28, 26); break;
    case 7: case 9: brush(c, item == 7 ? kPaint : kSecond, true); c->Ellipse(4, 6, 28, 26); break;
    case 10: pen(c, kInk, 2); c->Rectangle(4, 7, 28, 25); break;                  // frame
    case 11: brush(c, kPaint, true); c->Rectangle(4, 7, 28, 25); break;           // fill frame
    case 12: pen(c, kInk, 2); c->Polyline({TPoint(3, 26), TPoint(11, 8), TPoint(19, 22), TPoint(28, 5)}); break;
    case 13: pen(c, kInk, 2); c->Polygon({TPoint(16, 4), TPoint(28, 27), TPoint(4, 27)}); break;
    default:                                                                      // text
      // The clear brush keeps the text output from painting a box behind the letter.
      brush(c, clWhite, false);
      // A negative height asks for the size of the characters themselves, 26 pixels here, without
      // the leading above them.
      c->Font->Height = -26;
      c->Font->Style = TFontStyles() << fsBold;
      c->Font->Color = kInk;
      c->TextOut(8, 2, "A");
      break;
  }
}

// The dashed frame of a selection.
void marquee(TCanvas* c, int l, int t, int r, int b) {
  pen(c, kInk, 1);
  // Has to follow pen(), which would set the style back to solid.
  c->Pen->Style = psDot;
  brush(c, clWhite, false);
  c->Rectangle(l, t, r, b);
  // The style is put back so that a caller which goes on drawing does not inherit the dots.
  c->Pen->Style = psSolid;
}

// A sheet with a folded corner (the clipboard's picture).
void sheet(TCanvas* c, int l, int t, TColor fill) {
  pen(c, kInk, 1);
  brush(c, fill, true);
  // The sheet spans 15 by 18 pixels from (l, t), with 4 pixels cut off its upper right corner. Its
  // filled body hides whatever was drawn before it, which is how overlapping sheets appear
  // stacked.
  c->Polygon({TPoint(l, t), TPoint(l + 11, t), TPoint(l + 15, t + 4), TPoint(l + 15, t + 18), TPoint(l, t + 18)});
}

void arrow(TCanvas* c, TPoint from, TPoint to) {
  pen(c, kSecond, 2);
  c->MoveTo(from.x, from.y);
  c->LineTo(to.x, to.y);
  // dx and dy point back from the tip, 4 pixels along each axis on which the arrow moves. Only the
  // direction counts, so the head has the same size for a long or a short shaft.
  const int dx = to.x > from.x ? -4 : to.x < from.x ? 4 : 0, dy = to.y > from.y ? -4 : to.y < from.y ? 4 : 0;
  // The two ends of the head are the backward step plus and minus its perpendicular. For (12, 12)
  // to (28, 28) the step is (-4, -4), giving a = (20, 28) and b = (28, 20); a horizontal arrow to
  // the right gets ends at 4 left and 4 above or below the tip.
  const TPoint a(to.x + dx + dy, to.y + dy - dx), b(to.x + dx - dy, to.y + dy + dx);
  c->Polyline({a, to, b});
}

// Unlike the tool icons there is no common pen or brush at the top: each case sets its own or
// calls a helper that does.
void selection_icon(TCanvas* c, int item) {
  switch (item) {
    case 0: marquee(c, 4, 6, 28, 26); break;                                       // select
    case 1:                                                                        // deselect
      marquee(c, 4, 6, 28, 26);
      pen(c, kSecond, 2);
      c->MoveTo(9, 11); c->LineTo(23, 21);
      c->MoveTo(23, 11); c->LineTo(9, 21);
      break;
    case 2:                                                                        // cut: scissors
      pen(c, kInk, 2);
      brush(c, clWhite, false);
      c->Ellipse(5, 20, 13, 28);
      c->Ellipse(19, 20, 27, 28);
      c->MoveTo(11, 21); c->LineTo(22, 4);
      c->MoveTo(21, 21); c->LineTo(10, 4);
      break;
    // The second sheet lies 9 right and 7 down and is drawn last, so it covers part of the first;
    // it ends at (28, 28).
    case 3: sheet(c, 4, 3, clWhite); sheet(c, 13, 10, clWhite); break;             // copy
    case 4:                                                                        // paste: board and sheet
      pen(c, kInk, 1);
      brush(c, RGB(190, 140, 80), true);
      c->Rectangle(4, 5, 22, 29);
      brush(c, kInk, true);
      c->Rectangle(9, 3, 17, 8);
      sheet(c, 14, 11, clWhite);
      break;
    case 5:                                                                        // clear
      marquee(c, 4, 6, 28, 26);
      // marquee leaves a clear brush behind, so the inner block needs a filled one before it is
      // drawn.
      pen(c, kInk, 1);
      brush(c, clWhite, true);
      c->Rectangle(8, 10, 24, 22);
      break;
    case 6:                                                                        // fill
      marquee(c, 4, 6, 28, 26);
      pen(c, kPaint, 1);
      brush(c, kPaint, true);
      c->Rectangle(8, 10, 24, 22);
      break;
    case 7: case 8: {                                                              // invert all / invert
      // Item 7 fills nearly the whole icon, 3 to 29; item 8 shrinks the block to 9 to 23 so that
      // it sits inside the dashed frame.
      const int l = item == 7 ? 3 : 9, t = item == 7 ? 3 : 9, r = item == 7 ? 29 : 23, b = item == 7 ? 29 : 23;
      if (item == 8) marquee(c, 4, 4, 28, 28);
      pen(c, kInk, 1);
      brush(c, kInk, true);
      c->Rectangle(l, t, r, b);
      brush(c, clWhite, true);
      // r - 1 and b - 1 are the last column and row the rectangle covers, because its right and
      // bottom bounds are exclusive: for item 7 the vertices are at 28, not 29.
      c->Polygon({TPoint(l, t), TPoint(r - 1, t), TPoint(l, b - 1)});
      break;
    }
    case 9:                                                                        // super paste: sheet and star
      sheet(c, 3, 8, clWhite);
      pen(c, kSecond, 1);
      brush(c, RGB(240, 200, 40), true);
      // Ten vertices alternate between the star's tips and its notches, symmetric about x = 23.
      // The star is drawn after the sheet because it overlaps the sheet's upper right corner.
      c->Polygon({TPoint(23, 2), TPoint(25, 8), TPoint(31, 8), TPoint(26, 12), TPoint(28, 18), TPoint(23, 14),
                  TPoint(18, 18), TPoint(20, 12), TPoint(15, 8), TPoint(21, 8)});
      break;
    case 10:                                                                       // shift
      marquee(c, 3, 3, 19, 19);
      // The arrow begins inside the frame and is drawn after it, so its shaft crosses the dashed
      // border.
      arrow(c, TPoint(12, 12), TPoint(28, 28));
      break;
    case 11:                                                                       // duplicate
      pen(c, kInk, 1);
      brush(c, kPaint, true);
      c->Rectangle(3, 3, 17, 17);
      brush(c, RGB(120, 170, 210), true);
      c->Rectangle(14, 14, 29, 29);
      break;
    case 12:                                                                       // tile
      pen(c, kInk, 1);
      for (int i = 0; i < 9; ++i) {
        // A row holds three cells, an odd number, so the parity of i alternates down the columns
        // as well as along the rows and gives a checkerboard.
        brush(c, (i % 2) ? RGB(120, 170, 210) : kPaint, true);
        // The column is i % 3 and the row i / 3, in steps of 9: cell 5 is column 2, row 1, the
        // rectangle (21, 12) to (30, 21).
        c->Rectangle(3 + 9 * (i % 3), 3 + 9 * (i / 3), 12 + 9 * (i % 3), 12 + 9 * (i / 3));
      }
      break;
    case 13:                                                                       // mirror
      pen(c, kInk, 1);
      brush(c, kPaint, true);
      c->Polygon({TPoint(14, 5), TPoint(14, 27), TPoint(3, 27)});
      brush(c, clWhite, true);
      // Each x is mirrored about 16, the dotted axis drawn below: 14 becomes 18 and 3 becomes 29.
      c->Polygon({TPoint(18, 5), TPoint(18, 27), TPoint(29, 27)});
      pen(c, kSecond, 1);
      c->Pen->Style = psDot;
      c->MoveTo(16, 2); c->LineTo(16, 30);
      c->Pen->Style = psSolid;
      break;
    default:                                                                       // rotate
      marquee(c, 9, 9, 23, 23);
      pen(c, kSecond, 2);
      brush(c, clWhite, false);
      c->Arc(3, 3, 29, 29, 29, 16, 16, 3);
      c->Polyline({TPoint(12, 0), TPoint(16, 3), TPoint(12, 7)});
      break;
  }
}

// A disc of rings from the outer colour to the inner one (blur, glow).
void rings(TCanvas* c, int cx, int cy, int outer, TColor from, TColor to) {
  // Without an outline the bands meet directly and no dark circles separate them.
  c->Pen->Style = psClear;
  // The discs go from the largest to the smallest, each covering the middle of the one before, so
  // only a 2 pixel band of each stays visible. The reverse order would leave just the outer disc.
  for (int r = outer, k = 0; r > 1; r -= 2, ++k) {
    // t is the blend weight out of 255: 0 for the outermost disc, rising inward. With outer 14 the
    // last radius is 2 and t = 255 * 12 / 14 = 218, so the centre comes close to the inner colour
    // without reaching it.
    const int t = 255 * (outer - r) / outer;
    const auto mix = [t](int a, int b) { return a + (b - a) * t / 255; };
    brush(c, RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                 mix(GetBValue(from), GetBValue(to))), true);
    c->Ellipse(cx - r, cy - r, cx + r, cy + r);
  }
  c->Pen->Style = psSolid;
}

void effect_icon(TCanvas* c, int item) {
  switch (item) {
    case 0:                                                                        // UNI palette: swatches
      pen(c, kInk, 1);
      for (int i = 0; i < 16; ++i) {
        const int x = i % 4, y = i / 4;
        // Red follows the column and green the row, both from 60 to 240, while blue cycles through
        // 240, 190, 140 and 90, so no channel leaves 0 to 255.
        brush(c, RGB(60 + 60 * x, 60 + 60 * y, 240 - 50 * ((x + y) % 4)), true);
        c->Rectangle(3 + 7 * x, 3 + 7 * y, 10 + 7 * x, 10 + 7 * y);
      }
      break;
    case 1: rings(c, 16, 16, 14, RGB(230, 236, 244), kPaint); break;               // blur: a soft disc
    case 2:                                                                        // bevel: a raised block
      brush(c, kPaint, true);
      pen(c, kPaint, 1);
      c->Rectangle(4, 4, 28, 28);
      brush(c, RGB(150, 190, 225), true);
      // The light face takes the top and left edges and the dark one the bottom and right. They
      // meet on the diagonals at the two other corners, and the square from 10 to 21 keeps the
      // base colour as the raised top.
      c->Polygon({TPoint(4, 4), TPoint(27, 4), TPoint(21, 10), TPoint(10, 10), TPoint(10, 21), TPoint(4, 27)});
      brush(c, RGB(24, 56, 80), true);
      pen(c, RGB(24, 56, 80), 1);
      c->Polygon({TPoint(27, 27), TPoint(27, 4), TPoint(21, 10), TPoint(21, 21), TPoint(10, 21), TPoint(4, 27)});
      break;
    case 3:                                                                        // gradient
      c->Pen->Style = psClear;
      // Strips advance by 2 but are 3 wide, so neighbours overlap and leave no gap when the
      // missing outline makes a rectangle come out a pixel smaller. At the last step, x = 22, the
      // colour is (57, 110, 236), still within range.
      for (int x = 0; x < 24; x += 2) {
        brush(c, RGB(255 - 9 * x, 220 - 5 * x, 60 + 8 * x), true);
        c->Rectangle(4 + x, 4, 7 + x, 29);
      }
      c->Pen->Style = psSolid;
      pen(c, kInk, 1);
      brush(c, clWhite, false);
      // The hollow frame is drawn last, over the uneven ends of the strips; a filled brush here
      // would erase the gradient.
      c->Rectangle(4, 4, 28, 28);
      break;
    case 4:                                                                        // colorizer: one picture, three tints
      pen(c, kInk, 1);
      for (int k = 0; k < 3; ++k) {
        const TColor tints[3] = {RGB(200, 70, 60), RGB(80, 170, 70), RGB(60, 100, 210)};
        brush(c, tints[k], true);
        c->Rectangle(3 + 9 * k, 6, 12 + 9 * k, 26);
      }
      brush(c, clWhite, true);
      // One white ellipse is laid across all three tinted bars so that they read as the same
      // picture in different colours.
      c->Ellipse(9, 11, 23, 21);
      break;
    case 5:                                                                        // contrast: half black, half white
      pen(c, kInk, 1);
      brush(c, clWhite, true);
      c->Ellipse(3, 3, 29, 29);
      brush(c, kInk, true);
      // The two rays run from the centre (16, 16) straight up and straight down, so the pie is
      // exactly one half of the disc and the white half stays visible.
      c->Pie(3, 3, 29, 29, 16, 3, 16, 29);
      break;
    case 6:                                                                        // brightness: a sun
      pen(c, RGB(220, 150, 20), 2);
      // Each ray is x and y of its start, then x and y of its end: four straight ones and four
      // diagonals.
      for (const auto& ray : {std::array{16, 1, 16, 6}, std::array{16, 26, 16, 31}, std::array{1, 16, 6, 16},
                              std::array{26, 16, 31, 16}, std::array{5, 5, 9, 9}, std::array{23, 23, 27, 27},
                              std::array{5, 27, 9, 23}, std::array{23, 9, 27, 5}}) {
        c->MoveTo(ray[0], ray[1]);
        c->LineTo(ray[2], ray[3]);
      }
      pen(c, RGB(220, 150, 20), 1);
      brush(c, RGB(250, 210, 40), true);
      c->Ellipse(9, 9, 24, 24);
      break;
    case 7:                                                                        // colour: red, green and blue
      pen(c, kInk, 1);
      brush(c, RGB(220, 50, 50), true);
      c->Ellipse(3, 2, 19, 18);
      brush(c, RGB(50, 180, 60), true);
      c->Ellipse(13, 2, 29, 18);
      brush(c, RGB(50, 90, 220), true);
      // The discs are opaque, so the overlaps show the disc drawn last and no mixed colours.
      c->Ellipse(8, 13, 24, 29);
      break;
    case 8:                                                                        // gamma: a curve over axes
      pen(c, kInk, 1);
      c->Polyline({TPoint(4, 3), TPoint(4, 28), TPoint(29, 28)});
      pen(c, kSecond, 2);
      // The curve climbs steeply and then flattens, starting one pixel inside the corner of the
      // axes so that it does not hide them.
      c->Polyline({TPoint(5, 27), TPoint(7, 18), TPoint(10, 12), TPoint(14, 8), TPoint(20, 5), TPoint(28, 4)});
      break;
    case 9:                                                                        // additional effects: sparkles
      pen(c, kSecond, 1);
      brush(c, RGB(240, 200, 40), true);
      c->Polygon({TPoint(12, 2), TPoint(15, 10), TPoint(23, 12), TPoint(15, 15), TPoint(12, 23), TPoint(9, 15),
                  TPoint(1, 12), TPoint(9, 10)});
      brush(c, kPaint, true);
      pen(c, kPaint, 1);
      c->Polygon({TPoint(24, 16), TPoint(26, 22), TPoint(31, 24), TPoint(26, 26), TPoint(24, 31), TPoint(22, 26),
                  TPoint(17, 24), TPoint(22, 22)});
      break;
    case 10:                                                                       // extender: outward arrows
      pen(c, kInk, 1);
      brush(c, kPaint, true);
      c->Rectangle(11, 11, 21, 21);
      // The arrows start just outside the square. arrow() switches to its own pen, so the square
      // has to be drawn first to get its ink outline.
      arrow(c, TPoint(10, 10), TPoint(3, 3));
      arrow(c, TPoint(21, 10), TPoint(28, 3));
      arrow(c, TPoint(10, 21), TPoint(3, 28));
      arrow(c, TPoint(21, 21), TPoint(28, 28));
      break;
    case 11:                                                                       // 3D: a cube
      pen(c, kInk, 1);
      brush(c, RGB(150, 190, 225), true);
      // Top and side are the front face's edges shifted by 6 right and 6 up. The front comes last
      // and covers the shared edges: its bound of 23 is exclusive, so its last column is 22, the x
      // at which the side begins.
      c->Polygon({TPoint(4, 10), TPoint(10, 4), TPoint(28, 4), TPoint(22, 10)});
      brush(c, RGB(24, 56, 80), true);
      c->Polygon({TPoint(22, 10), TPoint(28, 4), TPoint(28, 22), TPoint(22, 28)});
      brush(c, kPaint, true);
      c->Rectangle(4, 10, 23, 29);
      break;
    case 12:                                                                       // stroke: a shape with an outline
      pen(c, kSecond, 3);
      brush(c, kPaint, true);
      c->Polygon({TPoint(6, 26), TPoint(9, 6), TPoint(18, 14), TPoint(26, 5), TPoint(27, 26)});
      break;
    case 13:                                                                       // shadow: a block over its shadow
      pen(c, RGB(90, 90, 90), 1);
      brush(c, RGB(90, 90, 90), true);
      // The shadow goes first, 7 pixels right and down of the block, which then covers their
      // overlap.
      c->Rectangle(10, 10, 29, 29);
      pen(c, kInk, 1);
      brush(c, RGB(120, 170, 210), true);
      c->Rectangle(3, 3, 22, 22);
      break;
    // With outer 15 the radii are 15, 13 and so on down to 3, pale at the rim and warmer toward
    // the middle.
    default: rings(c, 16, 16, 15, RGB(255, 250, 190), RGB(255, 190, 30)); break;    // glow: a bright halo
  }
}
}  // namespace

// An item outside 0 to 14 draws nothing, so the default branches of the three routines stand for
// item 14 alone. A mode other than 0 and 1 means the selection commands. On return the pen width
// is 1 again, but the pen and brush colours remain those of the icon.
void draw_picker_icon(TCanvas* c, int mode, int item) {
  if (item < 0 || item > 14) return;
  if (mode == 0) tool_icon(c, item);
  else if (mode == 1) effect_icon(c, item);
  else selection_icon(c, item);
  c->Pen->Width = 1;
}

void picker_icon(TBitmap* out, int mode, int item, TColor background) {
  // Drawn over the lists' key colour, which then gives way to the background, as a list keyed on
  // it does.
  constexpr TColor kKey = clFuchsia;
  out->SetSize(kPickerIcon, kPickerIcon);
  out->Canvas->Brush->Color = kKey;
  out->Canvas->Brush->Style = bsSolid;
  out->Canvas->FillRect(TRect(0, 0, kPickerIcon, kPickerIcon));
  draw_picker_icon(out->Canvas, mode, item);
  // Both colours are converted to the layout of the bitmap's rows, and the top byte is dropped so
  // that it cannot spoil the comparison.
  const std::uint32_t key = platform::pixel_of_colour(kKey) & 0x00FFFFFFu;
  const std::uint32_t bk = platform::pixel_of_colour(background) & 0x00FFFFFFu;
  for (int y = 0; y < kPickerIcon; ++y) {
    std::uint32_t* row = out->row32(y);
    // Any pixel of exactly the key colour turns into background, so no icon may draw with that
    // colour. White parts survive because the key is not white, and the top byte ends up 0 in
    // every pixel, replaced or not.
    for (int x = 0; x < kPickerIcon; ++x) row[x] = (row[x] & 0x00FFFFFFu) == key ? bk : row[x] & 0x00FFFFFFu;
  }
  out->changed();
}

}  // namespace ui
