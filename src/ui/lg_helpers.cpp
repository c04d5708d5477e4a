// src/ui/lg_helpers.cpp: pad flags, fitting and turning geometry, theme mapping.
#include "ui/lg_helpers.h"

#include <cmath>
#include <numbers>

#include "platform/bitmap.h"
#include "platform/keyboard.h"

namespace Lg {

// Manages the working bitmaps, merges on-screen pad keys with the real keyboard, and does the
// fitting, turning and colour arithmetic of the windows. The five pad flags are the only state
// kept here; IsPushed reads them before it asks the system. The geometry works in doubles and
// floors at the end.
TBitmap* TBC() {
  auto* b = new TBitmap;
  b->PixelFormat = pf32bit;
  return b;
}

void fo(TBitmap*& a) {
  TBitmap* const b = a;
  a = nullptr;
  try {
    delete b;
  } catch (...) {
    // a is cleared all the same
  }
}

bool prespace = false;
bool preup = false;
bool predown = false;
bool preleft = false;
bool preright = false;

bool IsPushed(int Key) {
  if ((Key == VK_SPACE && prespace) || (Key == VK_LEFT && preleft) || (Key == VK_RIGHT && preright) ||
      (Key == VK_UP && preup) || (Key == VK_DOWN && predown))
    return true;
  return (GetAsyncKeyState(Key) & 0x8000) != 0;
}

namespace {
// Floor of a real that may be out of range after a division by zero: 0 then.
int floor_to_int(double v) {
  // With imh and backh both 0 the fit computes 0/0; casting that NaN to int would be undefined, so
  // it becomes 0.
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
  return int(std::floor(v));
}
}  // namespace

TRect GetDrawXY(int backw, int backh, int imw, int imh, int addx, int addy) {
  int dw = 0, dh = 0;
  if (imw != 0 || imh != 0) {
    // The relatively wider side decides: a 50x50 image in 200x100 compares 2 >= 1, so the height
    // fills, dw = 50 * 100 / 50 = 100 and x runs from 50 to 150.
    if (double(backw) / backh >= double(imw) / imh) {
      dw = floor_to_int(double(imw) * backh / imh);
      dh = backh;
    } else {
      dw = backw;
      dh = floor_to_int(double(imh) * backw / imw);
    }
  }
  return TRect(addx + (backw - dw) / 2, addy + (backh - dh) / 2, addx + (backw + dw) / 2,
               addy + (backh + dh) / 2);
}

TPoint GetRotPoint(double xm, double ym, double xt, double yt, double ugol) {
  xt += 0.25;
  yt += 0.25;
  const double dx = xt - xm, dy = yt - ym;
  if (dx == 0 && dy == 0) return TPoint(int(std::floor(xt)), int(std::floor(yt)));
  const double dr = std::sqrt(dx * dx + dy * dy);
  const double bet = dx == 0 ? (dy > 0 ? 90.0 : -90.0) : std::atan2(dy, dx) * 180 / std::numbers::pi;
  const double a = (ugol / 10 + bet) * std::numbers::pi / 180;
  return TPoint(int(std::floor(xm + std::fabs(dr) * std::cos(a))),
                int(std::floor(ym + std::fabs(dr) * std::sin(a))));
}

TColor DefToColor(TColor a) {
  switch (a) {
    case 0x008000: return flagon;
    // TColor keeps red in its lowest byte, so 0x0000FF is red.
    case 0x0000FF: return flagoff;
    case 0x00FFFF: return yelon;
    case 0x808080: return yeloff;
    default: return 0;
  }
}

}  // namespace Lg
