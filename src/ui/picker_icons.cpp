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
  static const char* const kSelection[15] = {"Sel", "Des", "Cut", "Cpy", "Pst", "Clr", "Fil", "InA",
                                             "Inv", "SuP", "Sft", "Dup", "Til", "Mir", "Rot"};
  if (item < 0 || item > 14) return;
  if (mode == 0) tool_icon(c, item);
  else if (mode == 1) lettered_icon(c, RGB(160, 96, 48), kEffects[item]);
  else lettered_icon(c, kPaint, kSelection[item]);
  c->Pen->Width = 1;
}

}  // namespace ui
