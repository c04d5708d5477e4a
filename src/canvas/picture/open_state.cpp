// What the last picture open left behind.
#include "canvas/picture/open_state.h"

namespace Unit1 {
bool opnerr = false;
bool LoadPNGmask = false;
bool IsPNGmasked = false;
}  // namespace Unit1
