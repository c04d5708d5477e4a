// src/canvas/controls/button_faces.cpp: the painters of button faces: the tool strip's rounded face,
// which the tool settings paint too, and the striped emblem of the About box.
#include <utility>

#include "canvas/form1.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
// A filled shape: pen and brush of one colour.
void solid(TCanvas* c, TColor colour) {
  // Shapes are outlined with the pen and filled with the brush, so one colour for both leaves no
  // visible edge.
  c->Pen->Color = colour;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Color = colour;
  c->Brush->Style = bsSolid;
}
}  // namespace

void TForm1::DrawBut(TBitmap* b) {
  const int w = b->Width, h = b->Height;
  TCanvas* c = b->Canvas;
  solid(c, Lg::formback);
  c->FillRect(TRect(0, 0, w, h));
  // Only the colours change, as solid() has already set the styles; here pen and brush differ,
  // which gives the face its outline.
  c->Pen->Color = TColor(0xCACBBA);
  c->Brush->Color = TColor(0xCBEBC5);
  c->RoundRect(1, 1, w, h, 10, 10);
  solid(c, TColor(0xE9FFF9));
  c->RoundRect(2, 2, w - 1, h / 2, 10, 10);
  // A second highlight over the lower part of the first, with tighter corners: at height 40 they
  // span 10 to 20 and 2 to 20.
  c->RoundRect(2, h / 4, w - 1, h / 2, 5, 5);
}

void TForm1::DrawButback(TImage* ti) {
  TBitmap* b = Lg::TBC();
  // Sized before DrawBut, which takes all its measures from the bitmap.
  b->SetSize(ti->Width, ti->Height);
  DrawBut(b);
  ti->Picture->Assign(b);
  Lg::fo(b);
}

void TForm1::DrawButWB(TBitmap* b, bool nback, bool stp) {
  const int w = b->Width, h = b->Height;
  // stp swaps the colours of band and stripes.
  const TColor a = stp ? TColor(0xFF8282) : TColor(0xFF0000);
  const TColor bb = stp ? TColor(0xFF0000) : TColor(0xFF8282);
  TCanvas* c = b->Canvas;
  if (nback) {
    solid(c, TColor(0xAA9191));
    c->RoundRect(1, 1, w, h, 10, 10);
    solid(c, TColor(0xC4C4C4));
    c->RoundRect(17, 17, w - 16, h - 16, 10, 10);
    solid(c, a);
    c->Rectangle(17, 58, w - 16, 78);
    solid(c, bb);
    // The stripes grow from 1 to 4 units down the band. Their heights are fixed; only the width
    // follows the bitmap.
    for (const auto& [y1, y2] : {std::pair{59, 60}, {62, 64}, {67, 70}, {74, 78}}) c->Rectangle(17, y1, w - 16, y2);
  } else {
    solid(c, Lg::formback);
    c->FillRect(TRect(0, 0, w, h));
    solid(c, a);
    c->Rectangle(1, 46, w, 66);
    solid(c, bb);
    // The same stripes, 12 units higher and across nearly the full width.
    for (const auto& [y1, y2] : {std::pair{47, 48}, {50, 52}, {55, 58}, {62, 66}}) c->Rectangle(1, y1, w, y2);
  }
}
