// The multibuffer's pictures.
#include "canvas/selection/multibuffer_state.h"

namespace Unit21 {
bool wascb = false;
TBitmap* cbmh = nullptr;
std::array<TBitmap*, 1000> bufr{};
int bufc = 0;
int curb = 0;
}  // namespace Unit21
