// src/ui/unit9_painters.h: the drawn UI kit: glossy rounded bars, value bars, the title switch
// box and transparent, shadowed and outlined labels. Colours are red, green, blue 0..255.
#pragma once
#include "platform/base/ansistring.h"

class TCanvas;
class TImage;

namespace Unit9 {

// One colour channel shaded by koefperc: at 100 and above c + 4 * (koefperc - 100), below it
// c * koefperc div 100; clamped to 0..255.
int q(int c, int koefperc);

// Glossy rounded bar from (x1, y1), w by h, light at the top; one flat rounded rectangle under
// "Fast UI repaint". inp true draws nothing; d3 has no effect.
void DrRound2(TCanvas* can, int x1, int y1, int w, int h, bool inp, int r, int g, int b, bool d3);
void DrRound(TImage* img, int x1, int y1, int w, int h, bool inp, int r, int g, int b, bool d3);

// Value bar on im: cur between min and max, caption cur (or percent with proc); sel gives the
// red scheme. No gauge and no percent when max equals min. The Hex variant shows cur in hex.
void DrProgressBar(TImage* im, int x, int y, int w, int h, int min, int cur, int max, bool proc,
                   bool sel);
void DrProgressBarHex(TImage* im, int x, int y, int w, int h, int min, int cur, int max, bool proc,
                      bool sel);

// Title box with caption s over the whole image; ma draws the page arrows at both ends.
void DrSwitchBox(TImage* img, const AnsiString& s, bool ma);

// Transparent "Tahoma" text of size siz placed by par: 1 left edge, 2 centre, 4 right edge at x;
// 8 top, 16 centre, 32 bottom at y (the higher bit of a group wins). shadow adds a half-bright
// copy one pixel right and down, underneath.
void DrLabelExt(TCanvas* can, const AnsiString& s, int x, int y, int par, int r, int g, int b,
                bool shadow, int siz);
void DrLabelExtBd(TCanvas* can, const AnsiString& s, int x, int y, int par, int r, int g, int b,
                  bool shadow, int siz);
// Text in r, g, b with a one-pixel outline in r2, g2, b2.
void DrLabelStroke(TCanvas* can, const AnsiString& s, int x, int y, int par, int r, int g, int b,
                   int r2, int g2, int b2, int siz);
void DrLabelStrokeBd(TCanvas* can, const AnsiString& s, int x, int y, int par, int r, int g, int b,
                     int r2, int g2, int b2, int siz);

// Height of the text "A" in the current font of img's canvas.
int GetFontHeight(TImage* img);

}  // namespace Unit9

namespace ui {
// The main window's "Fast UI repaint" check mark (TForm1::N160); false while there is no main
// window.
bool fast_repaint();
// The rounded bar itself: glossy, or one flat rounded rectangle.
void draw_round_bar(TCanvas* can, int x1, int y1, int w, int h, int r, int g, int b, bool flat);

// The canvas parts of the image painters, for an image of sw by sh pixels.
void draw_progress_bar(TCanvas* can, int x, int y, int w, int h, int min, int cur, int max,
                       bool proc, bool sel, bool hex);
void draw_switch_box(TCanvas* can, int sw, int sh, const AnsiString& s, bool ma);
}  // namespace ui
