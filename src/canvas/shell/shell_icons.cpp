// src/canvas/shell/shell_icons.cpp: the main window's icons, drawn with the program's own rasteriser.
#include "canvas/shell/shell_icons.h"

#include <tuple>
#include <utility>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "ui/lg_helpers.h"

namespace canvas {
namespace {
// Draws each icon with pen, brush and shape calls on a bitmap whose background is kIconKey.
// shell_icon makes the bitmap, fills it with that key and hands its canvas to draw, which picks
// the picture by ShellIcon. draw_shell_icon builds an icon the same way, puts it on a target
// canvas with the key colour left out, and releases it. Pen and brush settings stay on the canvas
// from one call to the next, so each shape takes whatever was set last, and later shapes cover
// earlier ones.
constexpr TColor kInk = RGB(40, 44, 56);
constexpr TColor kBlue = RGB(58, 110, 200);
constexpr TColor kSky = RGB(150, 196, 240);
constexpr TColor kGreen = RGB(60, 160, 90);
constexpr TColor kYellow = RGB(250, 200, 50);
constexpr TColor kRed = RGB(214, 70, 58);
constexpr TColor kPaper = RGB(250, 250, 246);
constexpr TColor kGrey = RGB(160, 164, 176);
constexpr TColor kWood = RGB(232, 204, 150);

void pen(TCanvas* c, TColor colour, int width = 2) {
  c->Pen->Style = psSolid;
  c->Pen->Color = colour;
  c->Pen->Width = width;
}

void brush(TCanvas* c, TColor colour) {
  c->Brush->Style = bsSolid;
  c->Brush->Color = colour;
}

// The right and bottom edges are exclusive, so (8, 6, 11, 9) fills 3 by 3 pixels. The pen plays no
// part, but the brush is left at colour, so a shape drawn afterwards needs its own brush call.
void block(TCanvas* c, int x1, int y1, int x2, int y2, TColor colour) {
  brush(c, colour);
  c->FillRect(TRect(x1, y1, x2, y2));
}

void line(TCanvas* c, int x1, int y1, int x2, int y2, TColor colour, int width) {
  pen(c, colour, width);
  c->MoveTo(x1, y1);
  c->LineTo(x2, y2);
}

// A window outline with a title bar: the base of the maximise and layout icons.
void window(TCanvas* c) {
  pen(c, kInk);
  brush(c, kPaper);
  c->Rectangle(3, 5, 30, 28);
  block(c, 4, 6, 29, 11, kBlue);
}

void draw(TCanvas* c, ShellIcon which) {
  switch (which) {
    case ShellIcon::Menu:
      pen(c, kInk);
      brush(c, kBlue);
      for (int y : {6, 14, 22}) c->RoundRect(4, y, 29, y + 6, 4, 4);
      break;
    case ShellIcon::Undo:
      pen(c, kBlue, 5);
      c->Arc(7, 9, 28, 30, 28, 19, 7, 19);   // the upper half, right to left
      pen(c, kInk);
      brush(c, kBlue);
      // The arrowhead comes after the arc to cover its left end at (7, 19).
      c->Polygon({TPoint(1, 16), TPoint(14, 16), TPoint(7, 25)});
      break;
    case ShellIcon::Eyedropper:
      // Two strokes on the same path make an outlined tube: the 3 wide sky line leaves a rim of
      // the 6 wide ink line on both sides.
      line(c, 6, 26, 19, 13, kInk, 6);
      line(c, 6, 26, 19, 13, kSky, 3);
      line(c, 15, 10, 22, 17, kInk, 3);
      pen(c, kInk);
      brush(c, kRed);
      c->Ellipse(18, 3, 29, 14);
      brush(c, kBlue);
      c->Ellipse(2, 26, 8, 32);
      break;
    case ShellIcon::Effects:
      line(c, 4, 28, 18, 14, kInk, 5);
      line(c, 4, 28, 18, 14, kGrey, 2);
      pen(c, kInk, 1);
      brush(c, kYellow);
      c->Polygon({TPoint(22, 1), TPoint(25, 7), TPoint(31, 9), TPoint(25, 12), TPoint(22, 18),
                  TPoint(19, 12), TPoint(13, 9), TPoint(19, 7)});
      block(c, 8, 6, 11, 9, kRed);
      block(c, 27, 21, 30, 24, kGreen);
      break;
    case ShellIcon::Selection:
      // Each step lays 3 pixels of ink and 3 of sky, so x = 4, 10, 16, 22 fills 4 to 28 without a
      // gap. The span must stay a multiple of 6, or the last dash overshoots the frame.
      for (int x = 4; x < 28; x += 6) {
        block(c, x, 4, x + 3, 6, kInk);
        block(c, x, 26, x + 3, 28, kInk);
        block(c, x + 3, 4, x + 6, 6, kSky);
        block(c, x + 3, 26, x + 6, 28, kSky);
      }
      for (int y = 4; y < 28; y += 6) {
        block(c, 4, y, 6, y + 3, kInk);
        block(c, 26, y, 28, y + 3, kInk);
        block(c, 4, y + 3, 6, y + 6, kSky);
        block(c, 26, y + 3, 28, y + 6, kSky);
      }
      // The handles go last to hide the corners where the dashed strips overlap. The first element
      // names its type because the bare braces after it give the loop nothing to deduce from.
      for (const auto& [x, y] : {std::pair{2, 2}, {25, 2}, {2, 25}, {25, 25}}) {
        pen(c, kInk, 1);
        brush(c, kBlue);
        c->Rectangle(x, y, x + 6, y + 6);
      }
      break;
    case ShellIcon::Maximize:
      window(c);
      pen(c, kInk, 1);
      brush(c, kGreen);
      c->Polygon({TPoint(16, 12), TPoint(23, 19), TPoint(19, 19), TPoint(19, 25), TPoint(13, 25),
                  TPoint(13, 19), TPoint(9, 19)});
      break;
    case ShellIcon::Layout:
      window(c);
      block(c, 6, 13, 11, 26, kSky);
      block(c, 13, 13, 27, 21, kYellow);
      block(c, 13, 23, 27, 26, kGrey);
      break;
    case ShellIcon::Preview:
      pen(c, kInk);
      brush(c, kPaper);
      c->Polygon({TPoint(2, 16), TPoint(9, 9), TPoint(16, 7), TPoint(23, 9), TPoint(30, 16),
                  TPoint(23, 23), TPoint(16, 25), TPoint(9, 23)});
      brush(c, kBlue);
      c->Ellipse(10, 10, 23, 23);
      pen(c, kInk, 1);
      brush(c, kInk);
      c->Ellipse(14, 14, 19, 19);
      block(c, 17, 12, 20, 14, kPaper);
      break;
    case ShellIcon::Keypad:
      pen(c, kInk, 1);
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
          // Keys are 8 pixels wide at a pitch of 9, which leaves one pixel between them; the last
          // column runs from 21 to 29.
          brush(c, row == 1 && col == 1 ? kYellow : kSky);
          c->RoundRect(3 + col * 9, 3 + row * 9, 11 + col * 9, 11 + row * 9, 3, 3);
        }
      break;
    case ShellIcon::Swap:
      // These coordinates stay within 0 to 16, matching the smaller bitmap that shell_icon makes
      // for this icon alone.
      pen(c, kInk, 1);
      brush(c, kRed);
      c->Polygon({TPoint(1, 3), TPoint(10, 3), TPoint(10, 0), TPoint(15, 5), TPoint(10, 10),
                  TPoint(10, 7), TPoint(1, 7)});
      brush(c, kBlue);
      c->Polygon({TPoint(14, 9), TPoint(5, 9), TPoint(5, 6), TPoint(0, 11), TPoint(5, 16),
                  TPoint(5, 13), TPoint(14, 13)});
      break;
    case ShellIcon::CursorPanel:
      pen(c, kInk);
      brush(c, kSky);
      c->Ellipse(3, 3, 29, 29);
      line(c, 16, 1, 16, 31, kInk, 2);
      line(c, 1, 16, 31, 16, kInk, 2);
      pen(c, kInk, 1);
      brush(c, kRed);
      c->Ellipse(12, 12, 21, 21);
      break;
    case ShellIcon::Help:
      pen(c, kInk);
      brush(c, kBlue);
      c->Ellipse(2, 2, 30, 30);
      pen(c, kPaper, 3);
      c->Polyline({TPoint(11, 12), TPoint(12, 9), TPoint(16, 7), TPoint(20, 9), TPoint(21, 12), TPoint(20, 15),
                   TPoint(16, 17), TPoint(16, 20)});
      block(c, 14, 22, 19, 26, kPaper);
      break;
    case ShellIcon::Program:
      pen(c, kInk);
      brush(c, kWood);
      c->Ellipse(1, 4, 31, 29);
      // The hole is painted in the key colour, so draw_shell_icon lets the target show through it,
      // while the ink pen still outlines it.
      brush(c, kIconKey);
      c->Ellipse(18, 17, 25, 24);
      pen(c, kInk, 1);
      for (const auto& [x, y, colour] : {std::tuple{6, 9, kRed}, {13, 6, kYellow}, {20, 8, kGreen},
                                         {6, 16, kBlue}, {10, 22, kSky}}) {
        brush(c, colour);
        c->Ellipse(x, y, x + 6, y + 6);
      }
      break;
  }
}
}  // namespace

// The caller gets a new bitmap on every call and has to release it. The background is still the
// solid key colour, because transparency is set only in draw_shell_icon.
TBitmap* shell_icon(ShellIcon which) {
  const int side = which == ShellIcon::Swap ? 16 : 32;
  TBitmap* b = Lg::TBC();
  b->SetSize(side, side);
  TCanvas* c = b->Canvas;
  // Must come before draw: pixels that no shape touches keep this colour and count as background
  // later.
  block(c, 0, 0, side, side, kIconKey);
  draw(c, which);
  return b;
}

void draw_shell_icon(TCanvas* c, int x, int y, ShellIcon which) {
  TBitmap* icon = shell_icon(which);
  icon->Transparent = true;
  icon->TransparentColor = kIconKey;
  c->Draw(x, y, icon);
  Lg::fo(icon);
}

}  // namespace canvas
