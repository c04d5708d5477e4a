// Pictures of the paste-positioning view: the 11 x 11 loupe and the composed view with the
// bitmap and the cursor mark. Work on bitmaps only, no windows.
#pragma once
#include "platform/types.h"

class TBitmap;

namespace text {

inline constexpr int kLoupeCells = 11, kLoupeCell = 10, kLoupeSize = kLoupeCells * kLoupeCell + 1;

// Sizes loupe to 111 x 111 and draws the 11 x 11 cells around (cx, cy) of src: outside cells as
// a small white and grey checker, inside ones filled with the pixel and outlined at half
// intensity; the centre cell gets a double frame in the cursor's contrast colour.
void draw_loupe(TBitmap& loupe, const TBitmap& src, long double cx, long double cy);

}  // namespace text
