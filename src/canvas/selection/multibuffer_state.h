// src/canvas/selection/multibuffer_state.h: the pictures of the multibuffer window, which the
// paste commands also draw from.
#pragma once
#include <array>

class TBitmap;

namespace Unit21 {
extern bool wascb;        // set by the caller: the main window has a clipboard picture
extern TBitmap* cbmh;     // set by the caller: that picture (not owned)
extern std::array<TBitmap*, 1000> bufr;   // the stored pictures, slots 0..bufc-1
extern int bufc;          // slots in use
extern int curb;          // the slot shown, 0..bufc-1 while bufc > 0
}  // namespace Unit21
