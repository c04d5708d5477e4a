// TForm1: the shapes of the drawing tools: lines and beams, ellipses, frames, triangles.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

using namespace Unit1;

namespace {
int sign(int v) { return (v > 0) - (v < 0); }

// With P held the box becomes a square on its larger side.
void square_box(int x1, int y1, int& x2, int& y2) {
  if (!Lg::IsPushed('P')) return;
  if (std::abs(x2 - x1) > std::abs(y2 - y1)) y2 = y1 + sign(y2 - y1) * std::abs(x2 - x1);
  else x2 = x1 + sign(x2 - x1) * std::abs(y2 - y1);
}

void order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}
}  // namespace

void TForm1::SwapInt(int& a, int& b) { std::swap(a, b); }

void TForm1::DrawShape(TCanvas* can, int x1, int y1, int x2, int y2, int x3, int y3, int c) {
  const int w = std::clamp(canvas::caption_int(Label5, 1), 1, 1000);
  can->Pen->Style = TPenStyle(std::clamp(pstyl, 0, 4));
  can->Brush->Style = bsClear;
  can->Pen->Width = w;
  can->Pen->Color = c;
  const bool filled = Instr == 7 || Instr == 9 || Instr == 11;
  if (filled) {
    can->Brush->Style = bsSolid;
    can->Brush->Color = c;
  }
  switch (Instr) {
    case 5:
    case 12:
      if (canvas::switch_on(Panel5) && x1 == x2 && y1 == y2) {
        const double a = bugangle / 100.0 * std::numbers::pi / 180.0;
        if (beamlen != 0) {
          beamx = (x1 + 0.5L) + std::cos(a) * (std::abs(beamlen) - 1);
          beamy = (y1 + 0.5L) + std::sin(a) * (std::abs(beamlen) - 1);
          const int ex = canvas::pixel_of_centre(beamx), ey = canvas::pixel_of_centre(beamy);
          if (beamlen > 0) {
            can->MoveTo(x1, y1);
            can->LineTo(ex, ey);
          }
          can->Pixels[ex][ey] = c;
          show_shape_measures(x1, y1, ex, ey);
          beamcur = true;
        } else {
          const double R = std::max(14311, 2 * std::max(int(bm->Width), int(bm->Height)));
          can->MoveTo(x1, y1);
          can->LineTo(int(std::floor(x1 + std::cos(a) * R)), int(std::floor(y1 + std::sin(a) * R)));
          AnsiString inf;
          Lg::GR(517, inf);
          StatusBar1->Panels->Items[4]->Text = canvas::point_text(x1, y1) + "-" + inf;
          StatusBar1->panels_changed();
          beamcur = false;
        }
      } else {
        can->MoveTo(x1, y1);
        can->LineTo(x2, y2);
        can->Pixels[x2][y2] = c;
      }
      break;
    case 6:
    case 7:
      square_box(x1, y1, x2, y2);
      order(x1, x2);
      order(y1, y2);
      can->Ellipse(x1, y1, x2 + 1, y2 + 1);
      break;
    case 8:
    case 9: {
      int rx = std::abs(x2 - x1), ry = std::abs(y2 - y1);
      if (Lg::IsPushed('P')) rx = ry = std::max(rx, ry);
      can->Ellipse(x1 - rx, y1 - ry, x1 + rx + 1, y1 + ry + 1);
      break;
    }
    case 10:
    case 11:
      square_box(x1, y1, x2, y2);
      order(x1, x2);
      order(y1, y2);
      can->RoundRect(x1, y1, x2 + 1, y2 + 1, roundval, roundval);
      break;
    case 13:
      if (step == 2) {
        can->MoveTo(x1, y1);
        can->LineTo(x2, y2);
        can->LineTo(x3, y3);
        can->LineTo(x1, y1);
      } else {
        can->MoveTo(x1, y1);
        can->LineTo(x3, y3);
      }
      break;
    default: break;
  }
  can->Pen->Style = psSolid;
  can->Brush->Style = bsSolid;
}

void TForm1::complete_shape() {
  const int fx = canvas::pixel_of_centre(cx), fy = canvas::pixel_of_centre(cy);
  if (Instr != 13) step = 0;
  WriteUndo();
  const int g = z3d / 2, b = z3d - g;
  const bool in3d = N74->Checked;
  const bool triangle = Instr == 13;
  const int x2 = triangle ? bpx2 : fx, y2 = triangle ? bpy2 : fy;
  if (transopt > 0 && IsUniPal()) {
    TBitmap* mask = new_mask(clRed);
    DrawShape(mask->Canvas, bpx1, bpy1, x2, y2, fx, fy, 0);
    UnSetBmClip(mask);
    blend_mask(mask, 0, false);
    Lg::fo(mask);
  } else {
    const TColor colour = GetPalCol(FC);
    SetClipToSel();
    if (triangle || !in3d) {
      DrawShape(bm->Canvas, bpx1, bpy1, x2, y2, fx, fy, colour);
      if (OldMode) DrawShape(bm256->Canvas, bpx1, bpy1, x2, y2, fx, fy, FC);
    } else {
      DrawShape(bm->Canvas, bpx1 + g, bpy1, fx + g, fy, 0, 0, colour);
      if (OldMode) DrawShape(bm256->Canvas, bpx1 + g, bpy1, fx + g, fy, 0, 0, FC);
      if (wascb && cbm) {
        DrawShape(cbm->Canvas, bpx1 - b, bpy1, fx - b, fy, 0, 0, colour);
        if (OldMode && cbm256) DrawShape(cbm256->Canvas, bpx1 - b, bpy1, fx - b, fy, 0, 0, FC);
      }
    }
    UnSetClip();
  }
  if (triangle) step = 0;
  if (Instr == 12) {   // the polyline goes on from here
    bpx1 = fx;
    bpy1 = fy;
    step = 1;
  }
  RepaintImg();
}

TBitmap* TForm1::new_mask(TColor background) {
  TBitmap* mask = Lg::TBC();
  mask->SetSize(bm->Width, bm->Height);
  mask->Canvas->Brush->Style = bsSolid;
  mask->Canvas->Brush->Color = background;
  mask->Canvas->FillRect(TRect(0, 0, mask->Width, mask->Height));
  SetBmClipToSel(mask);
  return mask;
}

void TForm1::blend_mask(TBitmap* mask, TColor marked, bool inverted) {
  const int t = std::clamp(transopt, 0, 100);
  const int fr = R(FC), fg = G(FC), fb = B(FC);
  const int g = z3d / 2, b = z3d - g;
  const bool in3d = N74->Checked;
  const auto mixed = [&](int v) {
    return GetUniCol((fr * (100 - t) + R(v) * t) / 100, (fg * (100 - t) + G(v) * t) / 100,
                     (fb * (100 - t) + B(v) * t) / 100);
  };
  const std::uint32_t key = platform::pixel_of(marked) & 0xFFFFFFu;
  for (int y = 0; y < mask->Height; ++y) {
    const std::uint32_t* row = mask->row32(y);
    for (int x = 0; x < mask->Width; ++x) {
      if (((row[x] & 0xFFFFFFu) == key) == inverted) continue;
      if (!in3d) {
        SetPica(x, y, mixed(GetPica(x, y)));
        continue;
      }
      if (IsInBitmap(bm, x + g, y)) SetPica(x + g, y, mixed(GetPica(x + g, y)));
      if (wascb && cbm && IsInBitmap(cbm, x - b, y)) SetCB(x - b, y, mixed(GetCB(x - b, y)));
    }
  }
}
