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

// What the view shows over the picture: the bitmap being positioned with its anchor on the
// cursor, drawn by paste mode (0 text keyed on its background, 1 opaque, 2 keyed on cltrans).
struct ViewOverlay {
  TBitmap* bitmap = nullptr;   // nullptr or empty: only the cursor mark
  int column_anchor = 2, row_anchor = 2;
  int pastemode = 0;
  TColor cltrans = 0;
  TColor text_colour = 0;      // the text's RGB colour; white text lies on green
};

// Key colour of a text bitmap: green (0, 128, 0) under white text, white under any other.
constexpr TColor text_key_colour(TColor text_colour) {
  return (text_colour & 0xFFFFFF) == 0xFFFFFF ? RGB(0, 128, 0) : RGB(255, 255, 255);
}

// Redraws view from the untouched picture buf: the overlay at the cursor (x, y), then the
// cursor mark, a small ellipse in the contrast colour with the cursor pixel red.
void compose_view(TBitmap& view, const TBitmap& buf, const ViewOverlay& overlay, int x, int y);

}  // namespace text
