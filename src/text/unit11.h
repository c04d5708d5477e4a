// Unit11: the state the text tool window shares with its callers, and transparent drawing.
#pragma once
#include "canvas/display/transparent_draw.h"
#include "platform/types.h"

class TBitmap;
class TCanvas;

namespace Unit11 {
extern bool EditMode;     // the window is in text entry; false in positioning
extern int pastemode;     // 0 text, 1 opaque picture, 2 picture keyed on cltrans
extern TColor cltrans;    // the transparent colour in paste mode 2
extern int FC;            // text colour as a mode value (palette index in 8-bit mode)
extern TColor RFC;        // text colour as RGB
extern TColor RBC;        // background colour as RGB (text rendered to the system clipboard)
extern bool OldMode;      // the picture is in 8-bit mode
extern TBitmap* r;        // the bitmap being positioned; nullptr draws nothing
extern TBitmap* abmp;     // result: the text in RFC on its key background
extern TBitmap* abmp256;  // result in 8-bit mode: the text in FC
extern int picx, picy;    // result: picture coordinates of the result's top-left pixel
extern int tew, teh;      // width and height of the text bitmap
extern bool firshow;      // the font and character-set lists are still to be filled
extern int horisanchor;   // anchor column 0..2 (0: bitmap left of the cursor)
extern int vertanchor;    // anchor row 0..2 (0: bitmap above the cursor)
extern int st;            // current arrow step in pixels, 0..10
extern long double cx, cy;   // the loupe's centre
extern int mensi, mensp;  // first visible and cursor row of the text tool menu at its last choice
extern int ascsi, ascsp;  // the same for the list of ASCII-art types
extern int elsiz;         // last ASCII-art element size in picture pixels (0 after a cancel)

// Draws Bmp onto Cnv with its top-left at (x, y), leaving every canvas pixel where Bmp's pixel
// has the colour clTransparent (compared as RGB). Nothing when Bmp is empty; clipped to the canvas.
}  // namespace Unit11
