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


namespace {
int sign(int v) { return (v > 0) - (v < 0); }

// With P held the box becomes a square on its larger side.
void square_box(int x1, int y1, int& x2, int& y2) {
  if (!Lg::IsPushed('P')) return;
  // The shorter side keeps its direction and takes the longer side's length: from (10,10) to
  // (40,-5) the sides are 30 and -15, so y2 becomes 10 - 30 = -20. A side of length zero has sign
  // 0 and stays zero.
  if (std::abs(x2 - x1) > std::abs(y2 - y1)) y2 = y1 + sign(y2 - y1) * std::abs(x2 - x1);
  else x2 = x1 + sign(x2 - x1) * std::abs(y2 - y1);
}

void order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}
}  // namespace

void TForm1::SwapInt(int& a, int& b) { std::swap(a, b); }

// Draws the shape of the current tool, Unit1::Instr, on the given canvas. The value c goes to pen
// and brush unchanged, so the caller picks what suits the canvas: a colour for the picture, the
// index for the index plane, 0 for a mask. The third point matters to tool 13 alone.
void TForm1::DrawShape(TCanvas* can, int x1, int y1, int x2, int y2, int x3, int y3, int c) {
  const int w = std::clamp(canvas::caption_int(Label5, 1), 1, 1000);
  can->Pen->Style = TPenStyle(std::clamp(Unit1::pstyl, 0, 4));
  can->Brush->Style = bsClear;
  can->Pen->Width = w;
  can->Pen->Color = c;
  const bool filled = Unit1::Instr == 7 || Unit1::Instr == 9 || Unit1::Instr == 11;
  if (filled) {
    can->Brush->Style = bsSolid;
    can->Brush->Color = c;
  }
  switch (Unit1::Instr) {
    case 5:
    case 12:
      // A beam needs bug mode and a start and end on the same pixel; otherwise tools 5 and 12 draw
      // an ordinary line.
      if (canvas::switch_on(Panel5) && x1 == x2 && y1 == y2) {
        // bugangle is in hundredths of a degree: 4500 gives 45 degrees, about 0.785 radians.
        const double a = Unit1::bugangle / 100.0 * std::numbers::pi / 180.0;
        if (Unit1::beamlen != 0) {
          // The length counts the starting pixel, hence the minus 1: from x1 = 20 at angle 0,
          // length 10 gives 20.5 + 9 = 29.5, the centre of pixel 29, so the beam covers 20 to 29.
          Unit1::beamx = (x1 + 0.5L) + std::cos(a) * (std::abs(Unit1::beamlen) - 1);
          Unit1::beamy = (y1 + 0.5L) + std::sin(a) * (std::abs(Unit1::beamlen) - 1);
          const int ex = canvas::pixel_of_centre(Unit1::beamx), ey = canvas::pixel_of_centre(Unit1::beamy);
          // A negative length leaves out the line and marks just the end pixel.
          if (Unit1::beamlen > 0) {
            can->MoveTo(x1, y1);
            can->LineTo(ex, ey);
          }
          // LineTo stops short of its end point, so the last pixel is set separately.
          can->Pixels[ex][ey] = c;
          show_shape_measures(x1, y1, ex, ey);
          Unit1::beamcur = true;
        } else {
          // Length 0 means a ray that must leave the picture. Twice the larger side exceeds any
          // diagonal, so the ray reaches the edge from every starting pixel inside.
          const double R = std::max(14311, 2 * std::max(int(Unit1::bm->Width), int(Unit1::bm->Height)));
          can->MoveTo(x1, y1);
          can->LineTo(int(std::floor(x1 + std::cos(a) * R)), int(std::floor(y1 + std::sin(a) * R)));
          AnsiString inf;
          Lg::GR(517, inf);
          StatusBar1->Panels->Items[4]->Text = canvas::point_text(x1, y1) + "-" + inf;
          StatusBar1->panels_changed();
          Unit1::beamcur = false;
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
      // The corners must be in order before 1 is added below, since Ellipse leaves out its right
      // and bottom bounds. With reversed corners the extra pixel would go to the wrong side.
      order(x1, x2);
      order(y1, y2);
      can->Ellipse(x1, y1, x2 + 1, y2 + 1);
      break;
    case 8:
    case 9: {
      // The first point is the centre and the second gives the radii: centre x 50 and pointer x 60
      // give rx = 10 and bounds 40 to 61, the last one excluded.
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
      can->RoundRect(x1, y1, x2 + 1, y2 + 1, Unit1::roundval, Unit1::roundval);
      break;
    case 13:
      // At step 2 all three corners are known and the outline is closed; before that one side is
      // drawn, from the first point to the third.
      if (Unit1::step == 2) {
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
  const int fx = canvas::pixel_of_centre(Unit1::cx), fy = canvas::pixel_of_centre(Unit1::cy);
  // The triangle keeps its step until after drawing, because DrawShape closes the outline only at
  // step 2.
  if (Unit1::Instr != 13) Unit1::step = 0;
  WriteUndo();
  // The two shifts add up to z3d even when it is odd: 5 splits into 2 to the right in the picture
  // and 3 to the left in the clipboard picture.
  const int g = Unit1::z3d / 2, b = Unit1::z3d - g;
  const bool in3d = N74->Checked;
  const bool triangle = Unit1::Instr == 13;
  const int x2 = triangle ? Unit1::bpx2 : fx, y2 = triangle ? Unit1::bpy2 : fy;
  if (Unit1::transopt > 0 && IsUniPal()) {
    TBitmap* mask = new_mask(clRed);
    // The shape goes into a mask first, so a pixel crossed twice by its outline is still blended
    // once. The 0 drawn here is the value blend_mask looks for.
    DrawShape(mask->Canvas, Unit1::bpx1, Unit1::bpy1, x2, y2, fx, fy, 0);
    UnSetBmClip(mask);
    blend_mask(mask, 0, false);
    Lg::fo(mask);
  } else {
    const TColor colour = GetPalCol(Unit1::FC);
    SetClipToSel();
    if (triangle || !in3d) {
      DrawShape(Unit1::bm->Canvas, Unit1::bpx1, Unit1::bpy1, x2, y2, fx, fy, colour);
      // The index plane gets FC itself while the picture gets the palette colour of FC, which
      // keeps the two in step.
      if (Unit1::OldMode) DrawShape(Unit1::bm256->Canvas, Unit1::bpx1, Unit1::bpy1, x2, y2, fx, fy, Unit1::FC);
    } else {
      DrawShape(Unit1::bm->Canvas, Unit1::bpx1 + g, Unit1::bpy1, fx + g, fy, 0, 0, colour);
      if (Unit1::OldMode) DrawShape(Unit1::bm256->Canvas, Unit1::bpx1 + g, Unit1::bpy1, fx + g, fy, 0, 0, Unit1::FC);
      if (Unit1::wascb && Unit1::cbm) {
        DrawShape(Unit1::cbm->Canvas, Unit1::bpx1 - b, Unit1::bpy1, fx - b, fy, 0, 0, colour);
        if (Unit1::OldMode && Unit1::cbm256) DrawShape(Unit1::cbm256->Canvas, Unit1::bpx1 - b, Unit1::bpy1, fx - b, fy, 0, 0, Unit1::FC);
      }
    }
    UnSetClip();
  }
  if (triangle) Unit1::step = 0;
  if (Unit1::Instr == 12) {   // the polyline goes on from here
    Unit1::bpx1 = fx;
    Unit1::bpy1 = fy;
    Unit1::step = 1;
  }
  RepaintImg();
}

TBitmap* TForm1::new_mask(TColor background) {
  TBitmap* mask = Lg::TBC();
  mask->SetSize(Unit1::bm->Width, Unit1::bm->Height);
  mask->Canvas->Brush->Style = bsSolid;
  mask->Canvas->Brush->Color = background;
  mask->Canvas->FillRect(TRect(0, 0, mask->Width, mask->Height));
  // The clip is set after the fill: the whole mask must hold the background, while later drawing
  // stays inside the selection.
  SetBmClipToSel(mask);
  return mask;
}

void TForm1::blend_mask(TBitmap* mask, TColor marked, bool inverted) {
  const int t = std::clamp(Unit1::transopt, 0, 100);
  const int fr = R(Unit1::FC), fg = G(Unit1::FC), fb = B(Unit1::FC);
  const int g = Unit1::z3d / 2, b = Unit1::z3d - g;
  const bool in3d = N74->Checked;
  const auto mixed = [&](int v) {
    // t is the share of the old colour: with foreground 200, old value 100 and t = 25 the result
    // is (200 * 75 + 100 * 25) / 100 = 175. At 0 the foreground replaces the pixel.
    return GetUniCol((fr * (100 - t) + R(v) * t) / 100, (fg * (100 - t) + G(v) * t) / 100,
                     (fb * (100 - t) + B(v) * t) / 100);
  };
  const std::uint32_t key = platform::pixel_of(marked) & 0xFFFFFFu;
  for (int y = 0; y < mask->Height; ++y) {
    const std::uint32_t* row = mask->row32(y);
    for (int x = 0; x < mask->Width; ++x) {
      // Skips pixels that differ from the key, or with inverted those that equal it.
      if (((row[x] & 0xFFFFFFu) == key) == inverted) continue;
      if (!in3d) {
        SetPica(x, y, mixed(GetPica(x, y)));
        continue;
      }
      // The shift can push a pixel past the edge, so both targets are tested. Without 3D drawing
      // the mask's coordinates are the picture's own.
      if (IsInBitmap(Unit1::bm, x + g, y)) SetPica(x + g, y, mixed(GetPica(x + g, y)));
      if (Unit1::wascb && Unit1::cbm && IsInBitmap(Unit1::cbm, x - b, y)) SetCB(x - b, y, mixed(GetCB(x - b, y)));
    }
  }
}
