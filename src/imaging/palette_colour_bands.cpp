// The palette window's spectrum page: the hue, tone and grey bars from the spectrum tables, the
// markers and swatches, picking by click and drag, and the arrow keys' repeat timer.
#include <algorithm>
#include <cstdio>

#include "canvas/unit1_globals.h"
#include "core/pascal.h"
#include "core/uni_palette.h"
#include "imaging/form3.h"
#include "imaging/palette_edits_kernel.h"
#include "imaging/rainbow_tables.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/com_controls.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/unit9_painters.h"

namespace {

// Position v of a bar is drawn at x = 5 + v, so 0..255 covers 5..260. Image4MouseDown subtracts a
// literal 5 and must change along with this.
constexpr int kX0 = 5;   // left end of every bar

// The bars' colour tables: plain in 24-bit mode, snapped onto the UNI palette in 8-bit mode.
const std::array<std::int32_t, 256>& hue_table() {
  // Each of the three accessors calls BuildSpectrumTables before it hands out its reference, so
  // callers need no preparation of their own.
  Unit3::BuildSpectrumTables();
  return Unit3::OldMode ? Unit3::SHO : Unit3::SH;
}
// The table holds 256 hues of 256 tones each, one hue after the other.
const std::array<std::int32_t, 65536>& tone_table() {
  Unit3::BuildSpectrumTables();
  return Unit3::OldMode ? Unit3::SSO : Unit3::SS;
}
const std::array<std::int32_t, 256>& grey_table() {
  Unit3::BuildSpectrumTables();
  return Unit3::OldMode ? Unit3::SGO : Unit3::SG;
}

// The colour a side's spectrum positions give: from the grey bar or hue x tone.
std::int32_t spectrum_colour(bool grey, int hue, int tone, int grey_pos) {
  // Hue 2 with tone 10 reads entry 522. The positions must be within 0..255, which the mouse and
  // key handlers keep by clamping and wrapping.
  return grey ? grey_table()[std::size_t(grey_pos)] : tone_table()[std::size_t(hue * 256 + tone)];
}

void shadowed_text(TCanvas* c, const AnsiString& s, int x, int y, int par, TColor colour) {
  Unit9::DrLabelExtBd(c, s, x, y, par, GetRValue(colour), GetGValue(colour), GetBValue(colour), true, 14);
}

AnsiString hex_rgb(TColor c) {
  // Six digits and the closing zero need 7 bytes. Red comes first in the text, although it is the
  // lowest byte of the colour: 0x204080 gives "804020".
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return hex;
}

// FC's marker points down onto the bar's top; BC's points up at its bottom.
void marker(TCanvas* c, bool fc, int pos, int top, int bottom) {
  const int x = kX0 + pos;
  if (fc) {
    // The tip is 2 pixels above the bar and the base 10 above that, so a marker reaches 12 pixels
    // above its bar. That stays within the 15 pixel margin spectrum_row accepts for a click.
    const int y = top - 2;
    c->Pen->Color = RGB(127, 50, 25);
    c->Brush->Color = RGB(255, 100, 50);
    c->Polygon({TPoint(x - 5, y - 10), TPoint(x + 5, y - 10), TPoint(x, y)});
  } else {
    // Here y is the base; the tip lies 10 pixels higher, just under the bar.
    const int y = bottom + 11;
    c->Pen->Color = RGB(25, 50, 127);
    c->Brush->Color = RGB(50, 100, 255);
    c->Polygon({TPoint(x - 5, y), TPoint(x + 5, y), TPoint(x, y - 10)});
  }
}

}  // namespace

void TForm3::create_spectrum_page() {
  Image4 = add_page_image(TabSheet2, 4, 4, 337, 337);
  Label8 = ui::add_text_label(this, TabSheet2, 8, 350, AnsiString(), 13, true);
  Timer1 = new TTimer(this);
  // The timer stays off until spectrum_key_down starts it.
  Timer1->Enabled = false;
  Timer1->Interval = 500;
  Image4->OnMouseDown = platform::method(this, &TForm3::Image4MouseDown);
  Image4->OnMouseMove = platform::method(this, &TForm3::Image4MouseMove);
  Timer1->OnTimer = platform::method(this, &TForm3::Timer1Timer);
}

// Turns the positions of both sides into the current colours. fcm and bcm of 1 select the grey
// bar, and hue and tone are then ignored.
void TForm3::take_spectrum_colours() {
  const std::int32_t f = spectrum_colour(Unit3::fcm == 1, Unit3::fch, Unit3::fcs, Unit3::fcbw);
  const std::int32_t b = spectrum_colour(Unit3::bcm == 1, Unit3::bch, Unit3::bcs, Unit3::bcbw);
  if (Unit3::OldMode) {
    // In 8-bit mode the colour is first turned into an index, and RFC and RBC are then read back
    // from that index, so the swatches show the entry itself and not the table colour it came
    // from.
    Unit3::FC = Unit3::GetUniCol(true, 0, GetRValue(f), GetGValue(f), GetBValue(f));
    Unit3::BC = Unit3::GetUniCol(true, 0, GetRValue(b), GetGValue(b), GetBValue(b));
    Unit3::RFC = Unit3::GetPalCol(true, Unit3::FC);
    Unit3::RBC = Unit3::GetPalCol(true, Unit3::BC);
  } else {
    Unit3::RFC = f;
    Unit3::RBC = b;
    // In 24-bit mode the chosen colours live in RFC and RBC alone; FC and BC get fixed values that
    // do not depend on the positions.
    Unit3::FC = 0;
    Unit3::BC = core::last_uni_col(Unit1::unipalcc);
  }
}

void TForm3::draw_spectrum() {
  // The lowest 50 pixels are kept for the swatches, and the bars are laid out in sevenths of the
  // rest. Image4MouseDown passes the same height less 50 to spectrum_row, so drawing and clicking
  // agree.
  const int w = Image4->Width, ht = Image4->Height, h = ht - 50;
  TCanvas* c = cleared_canvas(Image4);
  Label8->Visible = Unit3::senab;
  // While senab is off, two lines of message text take the place of the bars, markers and
  // swatches.
  if (!Unit3::senab) {
    AnsiString s1, s2;
    Lg::ERT(1, s1);
    Lg::ERT(2, s2);
    shadowed_text(c, s1, w / 2, ht / 2 - 30, 2 | 16, clRed);
    shadowed_text(c, s2, w / 2, ht / 2 + 30, 2 | 16, clRed);
    Image4->Repaint();
    return;
  }
  struct Bar {
    int top, bottom;
  };
  // For h = 287 the bars are 41..82, 123..164 and 205..246.
  const Bar bars[3] = {{h / 7, 2 * h / 7}, {3 * h / 7, 4 * h / 7}, {5 * h / 7, 6 * h / 7}};
  for (int v = 0; v < 256; ++v) {
    const int x = kX0 + v;
    const auto column = [&](int y1, int y2, std::int32_t colour) {
      c->Brush->Color = colour;
      c->FillRect(TRect(x, y1, x + 1, y2));
    };
    column(bars[0].top, bars[0].bottom, hue_table()[std::size_t(v)]);
    column(bars[2].top, bars[2].bottom, grey_table()[std::size_t(v)]);
    // The tone bar is split at half height: the upper part shows the tones of FC's hue, the lower
    // part those of BC's. A change of hue therefore recolours its half of this bar.
    column(bars[1].top, h / 2, tone_table()[std::size_t(Unit3::fch * 256 + v)]);
    column(h / 2, bars[1].bottom, tone_table()[std::size_t(Unit3::bch * 256 + v)]);
  }
  // The clear brush keeps the outlines from covering the bars just drawn. The bar the arrow keys
  // act on, specb, gets the blue outline.
  c->Brush->Style = bsClear;
  c->Pen->Width = 2;
  for (int k = 0; k < 3; ++k) {
    c->Pen->Color = k == Unit3::specb ? RGB(48, 111, 160) : TColor(Lg::formback);
    c->Rectangle(kX0 - 1, bars[k].top - 1, kX0 + 257, bars[k].bottom + 1);
  }
  c->Pen->Width = 1;
  // The markers and swatches below are filled shapes and need the solid brush back.
  c->Brush->Style = bsSolid;

  const int tx = kX0 + 285;
  // A side on the grey bar has one number and one marker; otherwise it has two of each, for hue
  // and tone. FC's numbers sit level with the top of a bar and BC's with the bottom.
  if (Unit3::fcm == 1) {
    shadowed_text(c, IntToStr(Unit3::fcbw), tx, 5 * h / 7, 1 | 8, clRed);
    marker(c, true, Unit3::fcbw, bars[2].top, bars[2].bottom);
  } else {
    shadowed_text(c, IntToStr(Unit3::fch), tx, h / 7, 1 | 8, clRed);
    shadowed_text(c, IntToStr(Unit3::fcs), tx, 3 * h / 7, 1 | 8, clRed);
    marker(c, true, Unit3::fch, bars[0].top, bars[0].bottom);
    marker(c, true, Unit3::fcs, bars[1].top, bars[1].bottom);
  }
  if (Unit3::bcm == 1) {
    shadowed_text(c, IntToStr(Unit3::bcbw), tx, 6 * h / 7, 1 | 8, clBlue);
    marker(c, false, Unit3::bcbw, bars[2].top, bars[2].bottom);
  } else {
    shadowed_text(c, IntToStr(Unit3::bch), tx, 2 * h / 7, 1 | 8, clBlue);
    shadowed_text(c, IntToStr(Unit3::bcs), tx, 4 * h / 7, 1 | 8, clBlue);
    marker(c, false, Unit3::bch, bars[0].top, bars[0].bottom);
    marker(c, false, Unit3::bcs, bars[1].top, bars[1].bottom);
  }

  c->Pen->Color = clBlack;
  c->Brush->Color = Unit3::RFC;
  c->RoundRect(10, h + 10, w / 2 - 10, h + 40, 15, 15);
  c->Brush->Color = Unit3::RBC;
  c->RoundRect(w / 2 + 10, h + 10, w - 10, h + 40, 15, 15);
  const AnsiString fc_text = Unit3::OldMode ? IntToStr(Unit3::FC) : hex_rgb(Unit3::RFC);
  const AnsiString bc_text = Unit3::OldMode ? IntToStr(Unit3::BC) : hex_rgb(Unit3::RBC);
  // ht - 25 is h + 25, the middle of the swatches, which run from h + 10 to h + 40.
  Unit9::DrLabelStrokeBd(c, fc_text, w / 4, ht - 25, 2 | 16, 255, 255, 255, 0, 0, 0, 10);
  Unit9::DrLabelStrokeBd(c, bc_text, 3 * w / 4, ht - 25, 2 | 16, 255, 255, 255, 0, 0, 0, 10);
  Image4->Repaint();
}

void TForm3::Image4MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  if (X < 5 || X > 261) return;
  // X = 261 lies on the outline and would give 256, so it is held to 255.
  const int v = std::clamp(X - 5, 0, 255);
  const int row = imaging::spectrum_row(Y, Image4->Height - 50);
  // A click between the rows changes nothing.
  if (row < 0) return;
  // Even rows belong to FC and odd ones to BC, two rows to a bar. Row 3 gives bar 1 on the BC
  // side, so bcs takes the value.
  const bool fc = row % 2 == 0;
  const int bar = row / 2;
  int* const positions[3][2] = {{&Unit3::fch, &Unit3::bch}, {&Unit3::fcs, &Unit3::bcs}, {&Unit3::fcbw, &Unit3::bcbw}};
  *positions[bar][fc ? 0 : 1] = v;
  // The clicked bar also becomes the one the arrow keys move. The side switches to grey mode on
  // bar 2 and back to hue and tone on the others.
  Unit3::specb = bar;
  (fc ? Unit3::fcm : Unit3::bcm) = bar == 2 ? 1 : 0;
  RepaintPalette();
}

// A drag is a series of clicks: each move is tested afresh, so the pointer can cross into another
// row and then changes that one.
void TForm3::Image4MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  if (Shift.Contains(ssLeft)) Image4MouseDown(Sender, mbLeft, Shift, X, Y);
}

void TForm3::spectrum_key_down(WORD key) {
  // While the timer runs, further key-downs are ignored, the keyboard's own repeat included, and
  // the first key stays in force. The first step is taken at once, the next after 500 ms.
  if (Timer1->Enabled) return;
  Unit3::pkey = key;
  Timer1->Interval = 500;
  Timer1->Enabled = true;
  spectrum_step();
}

void TForm3::Timer1Timer(TObject*) {
  // After the first long wait the steps follow every 100 ms.
  Timer1->Interval = 100;
  spectrum_step();
}

void TForm3::spectrum_step() {
  switch (Unit3::pkey) {
    // The floored remainder wraps upward from bar 0 to bar 2, where a plain % would give -1.
    case VK_UP: Unit3::specb = core::floored_mod(Unit3::specb - 1, 3); break;
    case VK_DOWN: Unit3::specb = core::floored_mod(Unit3::specb + 1, 3); break;
    case VK_LEFT:
    case VK_RIGHT: {
      // Shift is read at every step, so it can be pressed or let go during a repeat.
      const int s = Lg::IsPushed(VK_SHIFT) ? 10 : 1;
      int* const positions[3][2] = {
          {&Unit3::fch, &Unit3::bch}, {&Unit3::fcs, &Unit3::bcs}, {&Unit3::fcbw, &Unit3::bcbw}};
      int& pos = *positions[Unit3::specb][Unit3::FCsel ? 0 : 1];
      // The position wraps round: 250 + 10 gives 4 and 3 - 10 gives 249.
      pos = core::floored_mod(pos + (Unit3::pkey == VK_LEFT ? -s : s), 256);
      (Unit3::FCsel ? Unit3::fcm : Unit3::bcm) = Unit3::specb == 2 ? 1 : 0;
      break;
    }
    default: return;
  }
  RepaintPalette();
}
