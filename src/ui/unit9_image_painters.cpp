// src/ui/unit9_image_painters.cpp: the painters that draw on an image control's canvas.
#include "platform/image.h"
#include "ui/unit9_painters.h"

namespace Unit9 {

// Draws through the control's canvas, so img must not be null; the coordinates pass through
// unchanged.
void DrRound(TImage* img, int x1, int y1, int w, int h, bool inp, int r, int g, int b, bool d3) {
  DrRound2(img->Canvas, x1, y1, w, h, inp, r, g, b, d3);
}

void DrProgressBar(TImage* im, int x, int y, int w, int h, int min, int cur, int max, bool proc,
                   bool sel) {
  ui::draw_progress_bar(im->Canvas, x, y, w, h, min, cur, max, proc, sel, false);
}

// Differs from DrProgressBar in the last argument alone, true here and false there.
void DrProgressBarHex(TImage* im, int x, int y, int w, int h, int min, int cur, int max, bool proc,
                      bool sel) {
  ui::draw_progress_bar(im->Canvas, x, y, w, h, min, cur, max, proc, sel, true);
}

// The box gets the control's full width and height.
void DrSwitchBox(TImage* img, const AnsiString& s, bool ma) {
  ui::draw_switch_box(img->Canvas, img->Width, img->Height, s, ma);
}

// Measures with the canvas's current font, so set the font first.
int GetFontHeight(TImage* img) { return img->Canvas->TextHeight("A"); }

}  // namespace Unit9
