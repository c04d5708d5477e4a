// src/ui/unit9_painters.cpp: the drawn UI kit of the list menu, the dialogs and the progress bars.
#include "ui/unit9_painters.h"

#include "ui/main_window_hooks.h"
#include "platform/canvas.h"
#include "platform/menus.h"
#include "ui/lg_helpers.h"

#include <algorithm>
#include <cstdint>

namespace {

// Paints the rounded bars, value bars, title box and labels on a canvas the caller supplies. The
// value bar and the title box get their gradient through DrRound2, which asks fast_repaint at each
// call whether to draw glossy or flat. Text from both ends in DrLabelExt, the one place that
// measures and positions it; the bold and outlined variants set the font style first, and it draws
// with whatever style it finds. The canvas's pen, brush, font and clip are shared state, so the
// order of these settings matters.
TColor rgb(int r, int g, int b) { return RGB(r, g, b); }

void set_pen_brush(TCanvas* can, TColor c) {
  can->Pen->Color = c;
  can->Brush->Color = c;
}

void stroke_text(TCanvas* can, const AnsiString& s, int x, int y, int par, int r, int g, int b,
                 int r2, int g2, int b2, int siz) {
  const int around[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  // The four shifted copies go down first, so the main text covers their overlap and only a
  // one-pixel rim shows.
  for (const auto& d : around)
    Unit9::DrLabelExt(can, s, x + d[0], y + d[1], par, r2, g2, b2, false, siz);
  Unit9::DrLabelExt(can, s, x, y, par, r, g, b, false, siz);
}

}  // namespace

namespace ui {

// An unset hook counts as false, which selects the glossy bars.
bool fast_repaint() { return main_window::fast_repaint && main_window::fast_repaint(); }

void draw_round_bar(TCanvas* can, int x1, int y1, int w, int h, int r, int g, int b, bool flat) {
  can->Brush->Style = bsSolid;
  if (flat) {
    set_pen_brush(can, rgb(r & 255, g & 255, b & 255));
    can->RoundRect(x1, y1, x1 + w, y1 + h, 10, 10);
    return;
  }
  // 41 layers, each shorter and lighter than the one below it.
  for (int n = 100; n >= 60; --n) {
    // The shade runs from 80 to 120 while the height shrinks from h to h / 3, so the tallest,
    // darkest layer must come first. A channel of 48 goes from 38 at the bottom to 128 at the top.
    set_pen_brush(can, rgb(Unit9::q(r, 180 - n), Unit9::q(g, 180 - n), Unit9::q(b, 180 - n)));
    can->RoundRect(x1, y1, x1 + w, y1 + h * (n - 40) / 60, 10, 10);
  }
}

void draw_progress_bar(TCanvas* can, int x, int y, int w, int h, int min, int cur, int max,
                       bool proc, bool sel, bool hex) {
  can->Brush->Style = bsSolid;
  set_pen_brush(can, Lg::formback);
  can->Rectangle(x, y, x + w, y + h);

  struct Scheme { TColor pen, brush; int gr, gg, gb; int or_, og, ob; };
  const Scheme blue{rgb(48, 111, 160), rgb(200, 200, 255), 48, 111, 160, 24, 55, 80};
  const Scheme red{rgb(160, 0, 0), rgb(255, 200, 200), 160, 0, 0, 80, 55, 24};
  const Scheme& sc = sel ? red : blue;

  can->Pen->Color = sc.pen;
  can->Brush->Color = sc.brush;
  can->RoundRect(x, y, x + w - 1, y + h - 1, 10, 10);

  // Widened before subtracting, so extreme int limits cannot overflow.
  const std::int64_t span = std::int64_t(max) - min;
  int gauge = 0;
  if (span != 0) {
    // With w 101, min 0, max 200 and cur 50 the gauge is 100 * 50 / 200 = 25 pixels.
    gauge = int(std::int64_t(w - 1) * (std::int64_t(cur) - min) / span);
    Unit9::DrRound2(can, x, y, gauge, h - 1, false, sc.gr, sc.gg, sc.gb, false);
  }

  AnsiString caption;
  if (!proc) caption = hex ? IntToHex(cur, 2).UpperCase() : IntToStr(cur);
  else if (span != 0) caption = IntToStr((std::int64_t(cur) - min) * 100 / span) + "%";
  // At 16 pixels (12 points): small text was hard to read. The value sits wherever the fill
  // ends, so it is drawn twice, each clipped to one side: white over the dark fill, black in
  // the dialogs' text colour on the light bar beside it.
  if (caption.IsEmpty()) return;
  // The clamp keeps the split inside the bar when cur lies outside min..max.
  const int fill_end = x + std::clamp(gauge, 0, w);
  can->set_clip_rect(TRect(x, y, fill_end, y + h));
  Unit9::DrLabelExtBd(can, caption, x + w / 2, y + h / 2, 18, 255, 255, 255, false, 12);
  can->set_clip_rect(TRect(fill_end, y, x + w, y + h));
  Unit9::DrLabelExtBd(can, caption, x + w / 2, y + h / 2, 18, 0, 0, 0, false, 12);
  // Without this, later drawing on the canvas would stay confined to the right-hand part.
  can->clear_clip();
}

void draw_switch_box(TCanvas* can, int sw, int sh, const AnsiString& s, bool ma) {
  const int t = sh - 2;
  can->Brush->Style = bsSolid;
  can->Brush->Color = Lg::formback;
  can->FillRect(Rect(0, 0, sw, sh));
  if (ma) {
    // Arrows shading from near white at the top to red at the bottom.
    for (int j = 1; j <= t - 2; ++j) {
      // For sh 22, t is 20 and c falls from 242 at j = 1 to 25 at j = 18. The loop body needs t of
      // at least 3, so t is never zero here.
      const int c = (t - j) * 255 / t;
      can->Pen->Color = rgb(255, c, c);
      can->MoveTo(5, t / 2);
      can->LineTo(5 + t, j);
      can->MoveTo(sw - 5, t / 2);
      can->LineTo(sw - 5 - t, j);
    }
  }
  Unit9::DrRound2(can, t + 1, 0, sw - 2 * t - 1, t, false, 48, 111, 160, false);
  can->Pen->Color = rgb(48, 111, 160);
  // A clear brush lets the outline go round the glossy bar without painting over it.
  can->Brush->Style = bsClear;
  can->RoundRect(t + 1, 0, sw - t, t, 10, 10);
  can->Brush->Style = bsSolid;
  // The arrows reach a few pixels into the bar's ends, so their outlines are drawn after it to
  // stay visible.
  if (ma) {
    can->Pen->Color = rgb(255, 0, 0);
    can->MoveTo(5, t / 2);
    can->LineTo(5 + t, 0);
    can->MoveTo(5, t / 2);
    can->LineTo(5 + t, t - 1);
    can->MoveTo(sw - 5, t / 2);
    can->LineTo(sw - 5 - t, 0);
    can->MoveTo(sw - 5, t / 2);
    can->LineTo(sw - 5 - t, t - 1);
  }
  Unit9::DrLabelStroke(can, s, sw / 2, t / 2, 18, 255, 255, 255, 0, 0, 0, can->Font->Size);
}

}  // namespace ui

namespace Unit9 {

int q(int c, int koefperc) {
  // Adding above 100 lightens even a zero channel: 0 at 120 gives 80, where scaling would leave 0.
  const int v = koefperc >= 100 ? c + 4 * (koefperc - 100) : c * koefperc / 100;
  return std::clamp(v, 0, 255);
}

void DrRound2(TCanvas* can, int x1, int y1, int w, int h, bool inp, int r, int g, int b, bool) {
  if (!inp) ui::draw_round_bar(can, x1, y1, w, h, r, g, b, ui::fast_repaint());
}

void DrLabelExt(TCanvas* can, const AnsiString& s, int x, int y, int par, int r, int g, int b,
                bool shadow, int siz) {
  can->Font->Name = "Tahoma";
  can->Font->Size = siz;
  can->Font->Charset = RUSSIAN_CHARSET;
  can->Brush->Style = bsClear;
  // Measured only after the font is set, since the placement depends on it. With par 18, x 100 and
  // a text 40 wide, left becomes 80.
  const int fh = can->TextHeight("A");
  const int fw = can->TextWidth(s);
  int left = x, top = y;
  if (par & 1) left = x;
  if (par & 2) left = x - fw / 2;
  if (par & 4) left = x - fw;
  if (par & 8) top = y;
  if (par & 16) top = y - fh / 2;
  if (par & 32) top = y - fh;
  if (shadow) {
    can->Font->Color = rgb(r / 2, g / 2, b / 2);
    can->TextOut(left + 1, top + 1, s);
  }
  can->Font->Color = rgb(r, g, b);
  can->TextOut(left, top, s);
  can->Brush->Style = bsSolid;
}

void DrLabelExtBd(TCanvas* can, const AnsiString& s, int x, int y, int par, int r, int g, int b,
                  bool shadow, int siz) {
  // Bold must be on before DrLabelExt measures the text; it is reset afterwards because DrLabelExt
  // itself never sets a style.
  can->Font->Style = TFontStyles() << fsBold;
  DrLabelExt(can, s, x, y, par, r, g, b, shadow, siz);
  can->Font->Style = TFontStyles();
}

void DrLabelStroke(TCanvas* can, const AnsiString& s, int x, int y, int par, int r, int g, int b,
                   int r2, int g2, int b2, int siz) {
  can->Font->Name = "Tahoma";
  can->Font->Style = TFontStyles();
  can->Font->Charset = RUSSIAN_CHARSET;
  stroke_text(can, s, x, y, par, r, g, b, r2, g2, b2, siz);
}

void DrLabelStrokeBd(TCanvas* can, const AnsiString& s, int x, int y, int par, int r, int g, int b,
                     int r2, int g2, int b2, int siz) {
  can->Font->Name = "Tahoma";
  can->Font->Style = TFontStyles() << fsBold;
  can->Font->Charset = RUSSIAN_CHARSET;
  stroke_text(can, s, x, y, par, r, g, b, r2, g2, b2, siz);
  can->Font->Style = TFontStyles();
}

}  // namespace Unit9
