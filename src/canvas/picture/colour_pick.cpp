// TForm1: colours picked from the picture or the clipboard picture in the colour picker window,
// which lies above (canvas::hooks::pick_colour).
#include <cmath>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "canvas/window_hooks.h"

namespace {

// The picker on source (its index plane in 8-bit mode) pointed at (x, y); a picked pixel's mode
// value goes to Unit1::TCV.
int pick_colour(const TBitmap* source, const TBitmap* plane, int x, int y, bool transparent) {
  int value = 0;
  const int result =
      canvas::hooks::call(canvas::hooks::pick_colour, "pick_colour", source, plane, x, y, transparent, value);
  if (result == 1) Unit1::TCV = value;
  return result;
}

}  // namespace

int TForm1::GetColorFromPicXY(int x, int y, int tr) {
  return pick_colour(Unit1::bm, Unit1::bm256, x, y, tr != 0);
}

int TForm1::GetColorFromPic() {
  return GetColorFromPicXY(static_cast<int>(std::floor(Unit1::cx)), static_cast<int>(std::floor(Unit1::cy)), 0);
}

int TForm1::GetColorFromCB() {
  // Without a clipboard picture there is nothing to point at: as if cancelled.
  if (!Unit1::wascb || !Unit1::cbm) return -1;
  return pick_colour(Unit1::cbm, Unit1::cbm256, 0, 0, true);
}

void TForm1::picked_point(int& x, int& y) { canvas::hooks::call(canvas::hooks::picked_point, "picked_point", x, y); }
