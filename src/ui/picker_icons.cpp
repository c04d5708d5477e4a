// src/ui/picker_icons.cpp: the tool picker's icons.
#include "ui/picker_icons.h"

#include "platform/canvas.h"

namespace ui {

namespace {
constexpr TColor kInk = RGB(40, 40, 40), kPaint = RGB(48, 111, 160), kSecond = RGB(200, 80, 40);

void pen(TCanvas* c, TColor colour, int width) {
  c->Pen->Color = colour;
  c->Pen->Width = width;
  c->Pen->Style = psSolid;
}
void brush(TCanvas* c, TColor colour, bool filled) {
  c->Brush->Color = colour;
  c->Brush->Style = filled ? bsSolid : bsClear;
}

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
      c->Polygon({TPoint(4, 4), TPoint(27, 4), TPoint(4, 27)});
      break;
    case 3: case 4:                                                               // fills
      brush(c, item == 3 ? kPaint : kSecond, true);
      c->Rectangle(4, 8, 24, 28);
      c->Ellipse(22, 3, 29, 10);
      break;
    case 5: pen(c, kInk, 2); c->MoveTo(4, 24); c->LineTo(27, 8); break;           // line
    case 6: case 8: pen(c, item == 6 ? kInk : kSecond, 2); c->Ellipse(4, 6, 28, 26); break;
    case 7: case 9: brush(c, item == 7 ? kPaint : kSecond, true); c->Ellipse(4, 6, 28, 26); break;
    case 10: pen(c, kInk, 2); c->Rectangle(4, 7, 28, 25); break;                  // frame
    case 11: brush(c, kPaint, true); c->Rectangle(4, 7, 28, 25); break;           // fill frame
    case 12: pen(c, kInk, 2); c->Polyline({TPoint(3, 26), TPoint(11, 8), TPoint(19, 22), TPoint(28, 5)}); break;
    case 13: pen(c, kInk, 2); c->Polygon({TPoint(16, 4), TPoint(28, 27), TPoint(4, 27)}); break;
    default:                                                                      // text
      brush(c, clWhite, false);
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
  c->Pen->Style = psDot;
  brush(c, clWhite, false);
  c->Rectangle(l, t, r, b);
  c->Pen->Style = psSolid;
}

// A sheet with a folded corner (the clipboard's picture).
void sheet(TCanvas* c, int l, int t, TColor fill) {
  pen(c, kInk, 1);
  brush(c, fill, true);
  c->Polygon({TPoint(l, t), TPoint(l + 11, t), TPoint(l + 15, t + 4), TPoint(l + 15, t + 18), TPoint(l, t + 18)});
}

void arrow(TCanvas* c, TPoint from, TPoint to) {
  pen(c, kSecond, 2);
  c->MoveTo(from.x, from.y);
  c->LineTo(to.x, to.y);
  const int dx = to.x > from.x ? -4 : to.x < from.x ? 4 : 0, dy = to.y > from.y ? -4 : to.y < from.y ? 4 : 0;
  const TPoint a(to.x + dx + dy, to.y + dy - dx), b(to.x + dx - dy, to.y + dy + dx);
  c->Polyline({a, to, b});
}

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
      const int l = item == 7 ? 3 : 9, t = item == 7 ? 3 : 9, r = item == 7 ? 29 : 23, b = item == 7 ? 29 : 23;
      if (item == 8) marquee(c, 4, 4, 28, 28);
      pen(c, kInk, 1);
      brush(c, kInk, true);
      c->Rectangle(l, t, r, b);
      brush(c, clWhite, true);
      c->Polygon({TPoint(l, t), TPoint(r - 1, t), TPoint(l, b - 1)});
      break;
    }
    case 9:                                                                        // super paste: sheet and star
      sheet(c, 3, 8, clWhite);
      pen(c, kSecond, 1);
      brush(c, RGB(240, 200, 40), true);
      c->Polygon({TPoint(23, 2), TPoint(25, 8), TPoint(31, 8), TPoint(26, 12), TPoint(28, 18), TPoint(23, 14),
                  TPoint(18, 18), TPoint(20, 12), TPoint(15, 8), TPoint(21, 8)});
      break;
    case 10:                                                                       // shift
      marquee(c, 3, 3, 19, 19);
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
        brush(c, (i % 2) ? RGB(120, 170, 210) : kPaint, true);
        c->Rectangle(3 + 9 * (i % 3), 3 + 9 * (i / 3), 12 + 9 * (i % 3), 12 + 9 * (i / 3));
      }
      break;
    case 13:                                                                       // mirror
      pen(c, kInk, 1);
      brush(c, kPaint, true);
      c->Polygon({TPoint(14, 5), TPoint(14, 27), TPoint(3, 27)});
      brush(c, clWhite, true);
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

void lettered_icon(TCanvas* c, TColor tile, const char* text) {
  pen(c, kInk, 1);
  brush(c, tile, true);
  c->RoundRect(1, 1, 31, 31, 8, 8);
  brush(c, tile, false);
  c->Font->Height = -11;
  c->Font->Style = TFontStyles() << fsBold;
  c->Font->Color = clWhite;
  const int w = c->TextWidth(text);
  c->TextOut((32 - w) / 2, 9, text);
}
}  // namespace

void draw_picker_icon(TCanvas* c, int mode, int item) {
  static const char* const kEffects[15] = {"UNI", "Blr", "Bvl", "Grd", "Clz", "Con", "Bri", "Col",
                                           "Gam", "+FX", "Ext", "3D",  "Str", "Shd", "Glw"};
  if (item < 0 || item > 14) return;
  if (mode == 0) tool_icon(c, item);
  else if (mode == 1) lettered_icon(c, RGB(160, 96, 48), kEffects[item]);
  else selection_icon(c, item);
  c->Pen->Width = 1;
}

}  // namespace ui
