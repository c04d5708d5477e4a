// src/canvas/display/transparent_draw.h: a bitmap drawn over a canvas with one colour left out.
#pragma once
#include "platform/types.h"

class TBitmap;
class TCanvas;

namespace Unit11 {
// Bmp at (x, y) of Cnv's bitmap, every pixel but those of clTransparent, cut to the clip rectangle.
void DrawTransparentBmp(TCanvas* Cnv, int x, int y, TBitmap* Bmp, TColor clTransparent);
}  // namespace Unit11
