// src/canvas/controls/shell_icons.cpp: the main window's icons, drawn with the program's own rasteriser.
#include "canvas/controls/shell_icons.h"

#include <tuple>
#include <utility>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "ui/lg_helpers.h"

namespace canvas {
namespace {
// Draws the icons from simple shapes on a small square bitmap. shell_icon fills a new bitmap with
// the key colour kIconKey and hands its canvas to draw, which paints the chosen icon; whatever
// keeps the key colour shows through once the bitmap is made transparent. show_shell_icon puts the
// result in an image control, draw_shell_icon puts it on a canvas, and both release the bitmap
// afterwards. The constants below are the shared palette; none may take the value of kIconKey, or
// the parts painted in it would vanish.
constexpr TColor kInk = RGB(40, 44, 56);
constexpr TColor kBlue = RGB(58, 110, 200);
constexpr TColor kSky = RGB(150, 196, 240);
constexpr TColor kGreen = RGB(60, 160, 90);
constexpr TColor kYellow = RGB(250, 200, 50);
constexpr TColor kRed = RGB(214, 70, 58);
constexpr TColor kPaper = RGB(250, 250, 246);
constexpr TColor kGrey = RGB(160, 164, 176);
constexpr TColor kWood = RGB(232, 204, 150);

// Sets style, colour and width together, so that nothing of the previous pen carries over; callers
// that leave out the width get 2.
void pen(TCanvas* c, TColor colour, int width = 2) {
  c->Pen->Style = psSolid;
  c->Pen->Color = colour;
  c->Pen->Width = width;
}

// Puts the style back to solid as well, which undoes a clear brush such as the one the Globe icon
// sets.
void brush(TCanvas* c, TColor colour) {
  c->Brush->Style = bsSolid;
  c->Brush->Color = colour;
}

// Fills without an outline and leaves the brush in this colour, so a filled shape drawn next has
// to pick its own brush again.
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

// A strip of film with its sprocket holes, the picture area filled with face.
void film_frame(TCanvas* c, TColor face) {
  pen(c, kInk, 1);
  brush(c, kInk);
  c->Rectangle(2, 3, 30, 29);
  // Five holes, at x 4, 9, 14, 19 and 24: each is 3 wide with 2 between them, and the last ends at
  // 27, inside the frame.
  for (int x = 4; x < 28; x += 5) {
    block(c, x, 4, x + 3, 6, kPaper);
    block(c, x, 26, x + 3, 28, kPaper);
  }
  block(c, 4, 7, 28, 25, face);
}

// A sheet of paper with a folded top-right corner, from (x, y), w by h.
void sheet(TCanvas* c, int x, int y, int w, int h) {
  pen(c, kInk, 1);
  brush(c, kPaper);
  // The corner is cut 7 pixels from each side: for sheet(c, 5, 2, 22, 27) the slant runs from (20,
  // 2) to (27, 9). w and h must therefore be more than 7.
  c->Polygon({TPoint(x, y), TPoint(x + w - 7, y), TPoint(x + w, y + 7), TPoint(x + w, y + h), TPoint(x, y + h)});
  c->Polyline({TPoint(x + w - 7, y), TPoint(x + w - 7, y + 7), TPoint(x + w, y + 7)});
}

// Paints back to front: within a case the later shapes cover the earlier ones, so their order is
// part of the picture. Coordinates count from the top left corner, and Swap and NextPlace keep to
// a 16-pixel square.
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
      c->Polygon({TPoint(1, 16), TPoint(14, 16), TPoint(7, 25)});
      break;
    case ShellIcon::Eyedropper:
      // The same line twice, 6 wide in ink and then 3 wide in colour, leaves an ink edge along
      // both sides; Effects and Tools build their sticks in a like way.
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
      // Each step of 6 is 3 pixels of ink and 3 of sky, so the four steps from 4 to 28 fill the
      // edge exactly.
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
      // The corner handles come last, over the places where the dashed edges meet.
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
          brush(c, row == 1 && col == 1 ? kYellow : kSky);
          // Keys are 8 wide at a pitch of 9: the columns run 3 to 11, 12 to 20 and 21 to 29, and
          // the rows likewise.
          c->RoundRect(3 + col * 9, 3 + row * 9, 11 + col * 9, 11 + row * 9, 3, 3);
        }
      break;
    case ShellIcon::Swap:
      pen(c, kInk, 1);
      brush(c, kRed);
      c->Polygon({TPoint(1, 3), TPoint(10, 3), TPoint(10, 0), TPoint(15, 5), TPoint(10, 10),
                  TPoint(10, 7), TPoint(1, 7)});
      brush(c, kBlue);
      // The red arrow mirrored and set 6 lower: each x becomes 15 - x and each y becomes y + 6, so
      // the tip (15, 5) gives (0, 11). A change to one arrow has to be carried over to the other.
      c->Polygon({TPoint(14, 9), TPoint(5, 9), TPoint(5, 6), TPoint(0, 11), TPoint(5, 16),
                  TPoint(5, 13), TPoint(14, 13)});
      break;
    case ShellIcon::NextPlace:
      pen(c, kInk, 1);
      brush(c, kPaper);
      c->Rectangle(0, 0, 16, 16);
      brush(c, kSky);
      c->Rectangle(2, 2, 8, 8);
      brush(c, kRed);
      c->Polygon({TPoint(8, 3), TPoint(12, 3), TPoint(12, 9), TPoint(14, 9), TPoint(11, 13), TPoint(8, 9),
                  TPoint(10, 9), TPoint(10, 5), TPoint(8, 5)});
      break;
    case ShellIcon::CursorPanel:
      pen(c, kInk);
      brush(c, kSky);
      c->Ellipse(3, 3, 29, 29);
      line(c, 16, 1, 16, 31, kInk, 2);
      line(c, 1, 16, 31, 16, kInk, 2);
      pen(c, kInk, 1);
      // Painted after the cross hairs to hide the point where they meet.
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
    case ShellIcon::Tools:
      line(c, 5, 27, 24, 8, kInk, 7);   // the pencil
      line(c, 7, 25, 24, 8, kYellow, 4);
      pen(c, kInk, 1);
      brush(c, kWood);
      c->Polygon({TPoint(2, 30), TPoint(4, 23), TPoint(9, 28)});
      brush(c, kRed);
      c->Polygon({TPoint(22, 4), TPoint(28, 10), TPoint(25, 13), TPoint(19, 7)});
      break;
    case ShellIcon::CommandList:
      for (int y : {5, 13, 21}) {
        pen(c, kInk, 1);
        brush(c, kBlue);
        c->Ellipse(3, y, 9, y + 6);
        block(c, 12, y + 1, 29, y + 5, kInk);
      }
      break;
    case ShellIcon::Record:
      pen(c, kInk, 2);
      brush(c, kPaper);
      c->Ellipse(2, 2, 30, 30);
      pen(c, kInk, 1);
      brush(c, kRed);
      c->Ellipse(8, 8, 24, 24);
      break;
    case ShellIcon::Script:
      sheet(c, 5, 2, 22, 27);
      for (int y : {12, 16, 20, 24}) block(c, 9, y, y == 24 ? 17 : 23, y + 2, kInk);
      break;
    case ShellIcon::NewFile:
      sheet(c, 6, 2, 21, 28);
      pen(c, kInk, 1);
      brush(c, kYellow);
      c->Polygon({TPoint(22, 17), TPoint(24, 22), TPoint(29, 24), TPoint(24, 26), TPoint(22, 31),
                  TPoint(20, 26), TPoint(15, 24), TPoint(20, 22)});
      break;
    case ShellIcon::OpenFile:
      pen(c, kInk, 1);
      brush(c, kYellow);
      c->Polygon({TPoint(2, 7), TPoint(11, 7), TPoint(14, 10), TPoint(26, 10), TPoint(26, 27), TPoint(2, 27)});
      brush(c, RGB(250, 226, 130));
      c->Polygon({TPoint(7, 14), TPoint(31, 14), TPoint(26, 27), TPoint(2, 27)});
      break;
    case ShellIcon::SaveFile:
      pen(c, kInk, 1);
      brush(c, kBlue);
      c->Polygon({TPoint(3, 3), TPoint(25, 3), TPoint(29, 7), TPoint(29, 29), TPoint(3, 29)});
      block(c, 8, 4, 23, 12, kPaper);
      block(c, 18, 5, 21, 11, kInk);
      block(c, 7, 17, 25, 28, kPaper);
      for (int y : {20, 24}) block(c, 9, y, 23, y + 1, kGrey);
      break;
    case ShellIcon::Exit:
      pen(c, kInk, 1);
      brush(c, kWood);
      c->Rectangle(3, 2, 19, 30);
      brush(c, RGB(170, 120, 70));
      // The leaf keeps the left edge of the frame, and its right edge starts 4 lower, which makes
      // the door look ajar.
      c->Polygon({TPoint(3, 2), TPoint(12, 6), TPoint(12, 30), TPoint(3, 30)});
      brush(c, kGreen);
      c->Polygon({TPoint(15, 13), TPoint(23, 13), TPoint(23, 8), TPoint(31, 16), TPoint(23, 24),
                  TPoint(23, 19), TPoint(15, 19)});
      break;
    case ShellIcon::Cut:
      line(c, 8, 3, 20, 21, kGrey, 3);
      line(c, 24, 3, 12, 21, kGrey, 3);
      pen(c, kInk, 3);
      // Filled with the key colour, the finger rings cover the ends of the blades and still show
      // through as holes.
      brush(c, kIconKey);
      c->Ellipse(3, 19, 14, 30);
      c->Ellipse(18, 19, 29, 30);
      break;
    case ShellIcon::Copy:
      sheet(c, 3, 2, 18, 22);
      sheet(c, 11, 8, 18, 22);
      break;
    case ShellIcon::Paste:
      pen(c, kInk, 1);
      brush(c, kWood);
      c->RoundRect(3, 4, 25, 30, 4, 4);
      brush(c, kGrey);
      c->Rectangle(9, 1, 19, 7);
      sheet(c, 13, 11, 17, 20);
      break;
    case ShellIcon::Find:
      // The handle goes first, so that the lens covers its inner end at (19, 19).
      line(c, 19, 19, 29, 29, kInk, 6);
      pen(c, kInk, 3);
      brush(c, kSky);
      c->Ellipse(3, 3, 23, 23);
      block(c, 9, 8, 12, 11, kPaper);
      break;
    case ShellIcon::Camera:
      pen(c, kInk, 1);
      brush(c, kGrey);
      c->Rectangle(10, 5, 20, 10);
      brush(c, RGB(90, 96, 110));
      c->RoundRect(2, 9, 30, 28, 5, 5);
      brush(c, kSky);
      c->Ellipse(9, 11, 23, 25);
      brush(c, kBlue);
      c->Ellipse(12, 14, 20, 22);
      block(c, 24, 12, 28, 15, kYellow);
      break;
    case ShellIcon::Font:
      pen(c, kInk, 1);
      brush(c, kBlue);
      c->Polygon({TPoint(13, 2), TPoint(19, 2), TPoint(30, 30), TPoint(24, 30), TPoint(21, 22), TPoint(11, 22),
                  TPoint(8, 30), TPoint(2, 30)});
      // The opening of the letter is cut by painting it in the key colour.
      brush(c, kIconKey);
      c->Polygon({TPoint(16, 8), TPoint(19, 17), TPoint(13, 17)});
      break;
    case ShellIcon::Glasses:
      line(c, 2, 14, 2, 8, kInk, 2);
      line(c, 30, 14, 30, 8, kInk, 2);
      pen(c, kInk, 2);
      brush(c, kRed);
      c->RoundRect(2, 12, 15, 24, 5, 5);
      brush(c, RGB(40, 190, 220));
      c->RoundRect(17, 12, 30, 24, 5, 5);
      line(c, 14, 15, 18, 15, kInk, 2);
      break;
    case ShellIcon::Dice:
      pen(c, kInk);
      brush(c, kPaper);
      c->RoundRect(3, 3, 29, 29, 8, 8);
      pen(c, kInk, 1);
      brush(c, kRed);
      // x and y are the top left corner of a pip 6 wide: the middle one at 13 is centred on 16, as
      // is the die from 3 to 29.
      for (const auto& [x, y] : {std::pair{8, 8}, {19, 8}, {8, 19}, {19, 19}, {13, 13}}) c->Ellipse(x, y, x + 6, y + 6);
      break;
    case ShellIcon::Music:
      line(c, 12, 6, 28, 2, kInk, 4);
      line(c, 12, 6, 12, 24, kInk, 2);
      line(c, 28, 2, 28, 20, kInk, 2);
      pen(c, kInk, 1);
      brush(c, kBlue);
      c->Ellipse(4, 20, 13, 29);
      c->Ellipse(20, 16, 29, 25);
      break;
    case ShellIcon::Globe:
      pen(c, kInk);
      brush(c, kSky);
      c->Ellipse(2, 2, 30, 30);
      brush(c, kIconKey);
      // A clear brush lets the next ellipse draw its outline alone; a solid one would wipe out the
      // middle of the sphere.
      c->Brush->Style = bsClear;
      pen(c, kBlue, 1);
      c->Ellipse(10, 2, 22, 30);
      line(c, 16, 3, 16, 29, kBlue, 1);
      line(c, 3, 16, 29, 16, kBlue, 1);
      line(c, 6, 9, 26, 9, kBlue, 1);
      line(c, 6, 23, 26, 23, kBlue, 1);
      break;
    case ShellIcon::Chat:
      pen(c, kInk, 1);
      brush(c, kPaper);
      c->RoundRect(2, 3, 30, 22, 10, 10);
      c->Polygon({TPoint(8, 20), TPoint(14, 20), TPoint(6, 29)});
      block(c, 9, 21, 14, 22, kPaper);
      for (int x : {9, 15, 21}) block(c, x, 11, x + 3, 14, kBlue);
      break;
    case ShellIcon::PrevFrame:
    case ShellIcon::NextFrame:
    case ShellIcon::NextClear: {
      film_frame(c, which == ShellIcon::NextClear ? kPaper : kSky);
      const bool back = which == ShellIcon::PrevFrame;
      // The arrows mirror each other about x 16: tip 6, base 15 and tail 26 pointing left, tip 26,
      // base 17 and tail 6 pointing right.
      const int tip = back ? 6 : 26, base = back ? 15 : 17;
      pen(c, kInk, 1);
      brush(c, which == ShellIcon::NextClear ? kGreen : kYellow);
      c->Polygon({TPoint(tip, 16), TPoint(base, 8), TPoint(base, 12), TPoint(back ? 26 : 6, 12),
                  TPoint(back ? 26 : 6, 20), TPoint(base, 20), TPoint(base, 24)});
      break;
    }
    case ShellIcon::About:
      pen(c, kInk);
      brush(c, kGreen);
      c->Ellipse(2, 2, 30, 30);
      block(c, 14, 7, 18, 11, kPaper);
      block(c, 14, 13, 18, 25, kPaper);
      block(c, 12, 23, 20, 25, kPaper);
      break;
    case ShellIcon::Program:
      pen(c, kInk);
      brush(c, kWood);
      c->Ellipse(1, 4, 31, 29);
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

// Gives a new bitmap that the caller releases with Lg::fo and for which it names kIconKey as the
// transparent colour, as the two functions below do.
TBitmap* shell_icon(ShellIcon which) {
  // These two are drawn in coordinates up to 16, so a 32-pixel ground would leave them in one
  // quarter of it.
  const int side = which == ShellIcon::Swap || which == ShellIcon::NextPlace ? 16 : 32;
  TBitmap* b = Lg::TBC();
  b->SetSize(side, side);
  TCanvas* c = b->Canvas;
  // The key ground has to come before the drawing: pixels that draw leaves untouched become the
  // transparent ones.
  block(c, 0, 0, side, side, kIconKey);
  draw(c, which);
  return b;
}

void show_shell_icon(TImage* image, ShellIcon which) {
  TBitmap* b = shell_icon(which);
  b->Transparent = true;
  b->TransparentColor = kIconKey;
  image->Picture->Assign(b);
  // Set again on the bitmap the picture now holds, so the result does not depend on what Assign
  // carries over.
  image->Picture->Bitmap->Transparent = true;
  image->Picture->Bitmap->TransparentColor = kIconKey;
  image->Transparent = true;
  Lg::fo(b);
}

void draw_shell_icon(TCanvas* c, int x, int y, ShellIcon which) {
  TBitmap* icon = shell_icon(which);
  icon->Transparent = true;
  icon->TransparentColor = kIconKey;
  c->Draw(x, y, icon);
  // Released only once Draw has used it. The icon is painted afresh at each call, so drawing the
  // same one often repeats that work.
  Lg::fo(icon);
}

}  // namespace canvas
