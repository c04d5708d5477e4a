// src/canvas/display/draw_support.h: small helpers shared by the display and the drawing tools.
#pragma once
#include <cmath>

#include "canvas/unit1_globals.h"
#include "platform/base/ansistring.h"
#include "platform/types.h"
#include "ui/lg.h"

class TBitmap;
class TLabel;
class TPanel;

namespace canvas {

// Pixel of a pixel-centre coordinate (floor, also below 0).
inline int pixel_of_centre(long double c) { return int(std::floor(c)); }

// Integer shown in a label caption; fallback when it is not a number.
int caption_int(const TLabel* label, int fallback);
// A heading as shown: degrees with one decimal in the system's number format and the degree sign.
AnsiString heading_text(int heading);

// A toggle panel is on while it has the "on" colour.
bool switch_on(const TPanel* panel);

// x, ":", y joined; the shared shape of the status texts.
AnsiString point_text(int x, int y);

// Copies the w by h block at (sx, sy) of src to (dx, dy) of dst, raw pixels, cut to both
// bitmaps (a block partly off either side copies only what overlaps).
void copy_block(const TBitmap& src, int sx, int sy, TBitmap& dst, int dx, int dy, int w, int h);

using ui::ert_text;
using ui::gr_text;

}  // namespace canvas
