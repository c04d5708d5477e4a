// The control panel and the on-screen keyboard painted on kb: the grid, the painter, the hit
// test, the mouse with its auto-repeat, and the key press the keyboard sends.
#include <cmath>
#include <string>

#include "net/browser/key_tables.h"
#include "net/form28.h"
#include "net/irc_client.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit28 {
// h is the height of the lower half of kb and skd the offset where that half begins, so rows 0 to
// 3 lie below skd and rows -4 to -1 above it. hs and vs are the gaps between cells in pixels.
// InitKeyboard sets these before a painting, and ControlKeyboard uses the same values to turn a
// point back into a cell.
int kbl = 14, divf = 25, w = 0, h = 0, skd = 0, hs = 2, vs = 5;
// np says a press is held. lsta is the result of the last painting: true when a painted key or
// button lay under the held point.
bool np = false, lsta = false;
// px and py are the held point, replayed by Timer1. pry and prh are the top and height of the
// speed groove, left by speed_strip for ControlKeyboard, which divides by prh; it must therefore
// stay above 0.
int px = 0, py = 0, pry = 0, prh = 1;
}  // namespace Unit28

namespace {
// Rounds down rather than towards zero: points above the keyboard give negative rows, and -0.5 has
// to become row -1, not row 0.
int floor_int(double v) { return int(std::floor(v)); }

// The rectangle of the cell at column position p (fractional for shifted keys) in row j.
struct Cell {
  int x1, y1, x2, y2;
  int width() const { return x2 - x1; }
  int height() const { return y2 - y1; }
};

// Leaves hs pixels between neighbours and vs between rows. With w = 1400, h = 400, skd = 400 and
// both gaps 5, cell(1, 0) spans x 102 to 197 and y 402 to 497, and cell(2, 0) starts at x 202.
// Negative rows come out above skd by the same formula.
Cell cell(double p, int j) {
  const double u = Unit28::w / 14.0, r = Unit28::h / 4.0;
  return {floor_int(p * u + Unit28::hs / 2.0), floor_int(j * r + Unit28::vs / 2.0) + Unit28::skd,
          floor_int((p + 1) * u + Unit28::hs / 2.0 - Unit28::hs),
          floor_int((j + 1) * r + Unit28::vs / 2.0 - Unit28::vs) + Unit28::skd};
}

// Two cells and the gap between them: with cells 95 wide and a gap of 5 this is 195, which ends
// exactly where the second cell ends.
int double_width(const Cell& c) { return 2 * c.width() + Unit28::hs; }
// Two and a half cells from column 11.5 to the right edge. With cells of 95 and a gap of 5 it
// gives 190 + 47 + 10 - 2 = 245, so a key starting at x 1152 ends at 1397, level with column 13.
int enter_width(const Cell& c) { return 2 * c.width() + c.width() / 2 + 2 * Unit28::hs - 2; }
// The left half of a cell, less half a gap, so that it stays clear of whatever starts at column
// 0.5.
int toggle_width(const Cell& c) { return c.width() / 2 - Unit28::hs / 2; }

struct Act {
  TColor fill, frame;
};
// Indexed by the act number passed to DrawButton. The Shift key passes cshift itself as its act,
// so entries 0 to 2 must keep matching the three shift states.
constexpr Act kActs[] = {
    {RGB(40, 40, 40), RGB(128, 128, 128)},   // 0 normal
    {RGB(0, 40, 80), RGB(0, 128, 255)},      // 1 available, one-shot shift
    {RGB(80, 0, 0), RGB(255, 0, 0)},         // 2 off, loading, caps
    {RGB(80, 80, 80), RGB(255, 255, 255)},   // 3 pressed
    {RGB(0, 0, 0), RGB(128, 128, 128)},      // 4 speed strip
    {RGB(0, 80, 0), RGB(0, 255, 0)},         // 5 on, reload
};

// The hit test is a side effect of painting: while a press is held, the rectangle around its point
// sets lsta, which ControlKeyboard reads after repainting. The comparisons are strict, so a point
// on the frame or in a gap hits nothing.
bool pressed(int x1, int y1, int x2, int y2) {
  if (Unit28::np && x1 < Unit28::px && Unit28::px < x2 && y1 < Unit28::py && Unit28::py < y2) {
    Unit28::lsta = true;
    return true;
  }
  return false;
}

void small_text(TCanvas* v, int x, int y, const AnsiString& text) {
  v->Font->Size = 8;
  v->Font->Style = TFontStyles();
  v->Font->Color = clWhite;
  v->Brush->Style = bsClear;
  v->TextOut(x, y, text);
}

// Draws one key (width wd, from the cell's top y) with its caption; returns the act used.
int key(TCanvas* v, const Cell& c, int wd, const AnsiString& caption, int act = 0) {
  // The right edge comes from wd, not from the cell, so wide keys such as Space and Enter are
  // painted and hit over their full width.
  const int x2 = c.x1 + wd;
  if (pressed(c.x1, c.y1, x2, c.y2)) act = 3;
  Form28->DrawButton(v, caption, c.x1, c.y1, x2, c.y2, wd, c.height(), act);
  return act;
}

// The name of a special key, centred in bold at the small size.
void key_name(TCanvas* v, const Cell& c, int wd, const AnsiString& name) {
  // For h = 400 the name is set at size 16. Very low panels would round to 0, so the size is held
  // at 1 or more.
  const int size = floor_int(Unit28::h / double(Unit28::divf));
  v->Font->Size = size > 0 ? size : 1;
  v->Font->Style = TFontStyles() << fsBold;
  v->Brush->Style = bsClear;
  v->TextOut(floor_int(c.x1 + wd / 2 - v->TextWidth(name) / 2.0), floor_int(c.y1 + c.height() / 2.0 - v->TextHeight(name) / 2.0),
             name);
  // Puts back the larger caption size (50 for h = 400) and the plain style, because DrawButton
  // writes with whatever font the canvas holds and the next key relies on it.
  const int big = floor_int(Unit28::h / 8.0);
  v->Font->Size = big > 0 ? big : 1;
  v->Font->Style = TFontStyles();
}

// A panel button: drawn from one pixel above the cell.
struct Button {
  int x1, y1, x2, y2;
  int bw() const { return x2 - x1; }
  int bh() const { return y2 - y1; }
  int cx() const { return x1 + bw() / 2; }
  int cy() const { return y1 + bh() / 2; }
  // The shorter side, so that icons measured from it fit both wide and tall buttons.
  int s() const { return bw() < bh() ? bw() : bh(); }
};

Button panel_button(TCanvas* v, double p, int j, const AnsiString& caption, int act) {
  const Cell c = cell(p, j);
  Button b{c.x1, c.y1 - 1, c.x2, c.y2};
  // A held press overrides the act the caller chose. The returned rectangle lets the caller draw
  // its icon over the finished button.
  if (pressed(b.x1, b.y1, b.x2, b.y2)) act = 3;
  Form28->DrawButton(v, caption, b.x1, b.y1, b.x2, b.y2, b.bw(), b.bh(), act);
  return b;
}

void icon_pen(TCanvas* v, TColor colour, int width = 3) {
  v->Pen->Color = colour;
  v->Pen->Width = width;
  v->Brush->Style = bsClear;
}

void hint(TCanvas* v, const Button& b, const char* text) {
  if (Unit28::altrep == 1) small_text(v, b.x1 + 2, b.y1 + 2, text);
}

// The bookmark ribbon, shifted by dx from the centre.
void ribbon(TCanvas* v, const Button& b, int dx) {
  const int c = b.cx() + dx, m = b.cy(), s = b.s();
  // The fourth point lies at the centre height and cuts the notch into the lower edge. For s = 48
  // the ribbon is 16 wide and 24 high, with the notch reaching up 12.
  v->Polygon({TPoint(c - s / 6, m - s / 4), TPoint(c + s / 6, m - s / 4), TPoint(c + s / 6, m + s / 4), TPoint(c, m),
              TPoint(c - s / 6, m + s / 4)});
}

void keyboard(TCanvas* v) {
  // The table already reflects language and shift, so a change of either shows in the captions
  // only after a repaint. SubString counts from 1, hence the k + 1 below.
  const net::KeyTable& t = net::key_table(Unit28::clang, Unit28::cshift != 0);
  for (int k = 0; k <= 12; ++k) key(v, cell(k, 0), cell(k, 0).width(), t.rows[0].SubString(k + 1, 1));
  // This row is shifted by half a cell; the free half at its left belongs to the keyboard toggle.
  // ControlKeyboard subtracts the same half column when it looks for the key.
  for (int k = 0; k <= 10; ++k) key(v, cell(k + 0.5, 1), cell(k + 0.5, 1).width(), t.rows[1].SubString(k + 1, 1));
  const Cell shift = cell(0, 2);
  const int act = Unit28::cshift;
  key(v, shift, shift.width(), "", act);
  key_name(v, shift, shift.width(), Unit28::cshift == 2 ? "Caps" : "Shift");
  // Starts with the second character of the row, since column 0 is taken by Shift.
  for (int k = 1; k <= 10; ++k) key(v, cell(k, 2), cell(k, 2).width(), t.rows[2].SubString(k + 1, 1));
  const Cell bsp = cell(13, 0);
  key(v, bsp, bsp.width(), "");
  key_name(v, bsp, bsp.width(), net::special_key_name(net::SpecialKey::Backspace, Lg::CurLang, Unit28::clang));
  key(v, cell(11, 2), cell(11, 2).width(), t.rows[3]);
  const Cell lang = cell(12, 2);
  key(v, lang, double_width(lang), "");
  key_name(v, lang, double_width(lang), net::special_key_name(net::SpecialKey::Language, Lg::CurLang, Unit28::clang));
  for (int k = 0; k <= 4; ++k) key(v, cell(k, 3), cell(k, 3).width(), t.rows[4].SubString(k + 1, 1));
  const Cell space = cell(5, 3);
  key(v, space, double_width(space), "");
  // Space covers columns 5 and 6, so the characters continue two places behind the column: column
  // 7 shows character 6 and column 13 character 12.
  for (int k = 7; k <= 13; ++k) key(v, cell(k, 3), cell(k, 3).width(), t.rows[4].SubString(k - 2 + 1, 1));
  const Cell enter = cell(11.5, 1);
  key(v, enter, enter_width(enter), "");
  key_name(v, enter, enter_width(enter), net::special_key_name(net::SpecialKey::Enter, Lg::CurLang, Unit28::clang));
}

void keyboard_toggle(TCanvas* v) {
  const Cell c = cell(0, 1);
  const int t = toggle_width(c);
  key(v, c, t, "");
  const int mid = c.y1 + c.height() / 2;
  const bool shown = Unit28::ckeyb == 1;
  v->Pen->Width = 1;
  v->Pen->Color = RGB(160, 160, 160);
  v->Brush->Style = bsSolid;
  v->Brush->Color = shown ? RGB(40, 0, 0) : RGB(40, 40, 40);
  // The whole triangle is filled dark first, then its upper half lighter, and at last the outline
  // is drawn over both with a clear brush.
  v->Polygon({TPoint(c.x1 + 5, mid - t + 10), TPoint(c.x1 + 5, mid + t - 10), TPoint(c.x1 + t - 5, mid)});
  v->Brush->Color = shown ? RGB(80, 0, 0) : RGB(80, 80, 80);
  v->Polygon({TPoint(c.x1 + 5, mid - t + 10), TPoint(c.x1 + 5, mid), TPoint(c.x1 + t - 5, mid)});
  v->Brush->Style = bsClear;
  v->Polygon({TPoint(c.x1 + 5, mid - t + 10), TPoint(c.x1 + 5, mid + t - 10), TPoint(c.x1 + t - 5, mid)});
}

void mouse_indicator(TCanvas* v) {
  const Cell c = cell(0, 1);
  // Stands in the right half of the toggle's cell. With the keyboard shown that place belongs to
  // the first key of the row, so RepaintKeyboard draws the indicator only while it is hidden.
  const int half_left = cell(0.5, 1).x1;
  const int bw = c.width() / 2 - Unit28::hs / 2 - 4, bh = c.height() / 2;
  const int x1 = half_left + 2, y1 = c.y1 + c.height() / 4;
  v->Pen->Color = Unit28::mousmode ? RGB(160, 0, 0) : RGB(128, 128, 128);
  v->Pen->Width = Unit28::mousmode ? 2 : 1;
  v->Brush->Style = bsSolid;
  v->Brush->Color = Unit28::mousmode ? RGB(80, 0, 0) : RGB(64, 64, 64);
  v->RoundRect(x1, y1, x1 + bw, y1 + bh, 5, 5);
  v->RoundRect(x1, y1, x1 + bw / 2, y1 + bh / 2, 5, 5);
  v->RoundRect(x1 + bw / 2, y1, x1 + bw, y1 + bh / 2, 5, 5);
}

void speed_strip(TCanvas* v) {
  const Cell top = cell(13, -4), bottom = cell(13, -1);
  const int x1 = top.x1, y1 = top.y1, x2 = top.x2, y2 = bottom.y2;
  Form28->DrawButton(v, "", x1, y1, x2, y2, x2 - x1, y2 - y1, 4);
  const int s = (x2 - x1) / 3;
  const int cx = x1 + (x2 - x1) / 2;
  v->Pen->Width = 1;
  v->Pen->Color = RGB(120, 120, 120);
  v->Brush->Style = bsClear;
  v->Rectangle(cx - 2, y1 + s, cx + 2, y2 - s);
  // Publishes the groove for ControlKeyboard, which turns a mouse height back into a speed. Both
  // must use the same top and height, or the knob would not follow the pointer.
  Unit28::pry = y1 + s;
  Unit28::prh = (y2 - y1) - 2 * s;
  if (Unit28::prh <= 0) Unit28::prh = 1;
  // cspd runs from -100 to 100 over the whole groove, with 0 in the middle. For y1 = 2, y2 = 397
  // and s = 31 the groove is 333 high, and a speed of 50 puts the centre at 83 + 197 + 2 = 282.
  const int cy = ((y2 - y1) - 2 * s) * Unit28::cspd / 200 + (y2 - y1) / 2 + y1;
  v->Pen->Width = 3;
  v->Brush->Style = bsSolid;
  v->Brush->Color = clBlack;
  v->Ellipse(cx - s, cy - s, cx + s, cy + s);
  v->Pen->Width = 1;
  v->Pen->Color = RGB(40, 40, 40);
  v->Brush->Color = RGB(80, 80, 80);
  v->Ellipse(cx - 2 * s / 3, cy - 2 * s / 3, cx, cy);
  if (Lg::IsPushed(VK_SHIFT) || Unit28::cshift == 1) {
    small_text(v, x1 + 2, y1 + 2, ui::gr_text(36));
    small_text(v, x1 + 2, y1 + 2 + v->TextHeight("0"), IntToStr(Unit28::curzoom) + "%");
  }
}

void upper_buttons(TCanvas* v) {
  const bool browser = Unit28::mainmode == 0;
  // Back and forward.
  for (int j : {-2, -1}) {
    const bool back = j == -2;
    const bool possible = back ? Unit28::backenab : Unit28::forwenab;
    const Button b = panel_button(v, 0, j, browser ? "" : (back ? "P" : "I"), browser && possible ? 1 : 0);
    if (browser) {
      icon_pen(v, possible ? clWhite : RGB(160, 160, 160));
      const int c = b.cy(), q = b.bw() / 4, t = b.bh() / 3;
      if (back) v->Polygon({TPoint(b.x1 + 3 * q, c - t), TPoint(b.x1 + 3 * q, c + t), TPoint(b.x1 + q, c)});
      else v->Polygon({TPoint(b.x1 + q, c - t), TPoint(b.x1 + q, c + t), TPoint(b.x1 + 3 * q, c)});
    }
    hint(v, b, back ? "Ctrl+Left" : "Ctrl+Right");
  }
  // Stop with the load progress.
  {
    const bool loading = Unit28::curstat == 1;
    // Leaving the last channel leaves the index at 0: the count tells whether one is joined.
    const AnsiString caption = browser                            ? AnsiString()
                               : Form28->IdIRC1->Channels().empty() ? AnsiString("-")
                                                                  : IntToStr(Unit28::curchan + 1);
    const Button b = panel_button(v, 0, -4, caption, loading ? 2 : 0);
    if (browser) {
      const int side = b.bw() / 2;
      const int sx = b.cx() - side / 2, sy = b.cy() - side / 2;
      if (loading) {
        // An unknown total (maxprog of 0) fills the whole square. Otherwise the share is rounded
        // down: side 47 at 50 of 200 gives 11 pixels. The product is taken in 64 bits so that
        // large byte counts do not overflow.
        const int filled =
            Unit28::maxprog == 0 ? side : int(static_cast<long long>(side) * Unit28::curprog / Unit28::maxprog);
        v->Pen->Width = 1;
        v->Pen->Color = clRed;
        v->Brush->Style = bsSolid;
        v->Brush->Color = clRed;
        if (filled > 0) v->Rectangle(sx, sy, sx + filled, sy + side);
      }
      icon_pen(v, loading ? clWhite : RGB(160, 160, 160));
      v->Rectangle(sx, sy, sx + side, sy + side);
    }
    hint(v, b, "F4");
  }
  // Reload: a star in browser mode, the minimise arrow in chat mode.
  {
    const Button b = panel_button(v, 0, -3, "", browser ? 5 : 0);
    // The outline alternates between points q away on the axes and points d away on the diagonals;
    // for a width of 95 these are 23 and 5.
    const int c = b.cx(), m = b.cy(), q = b.bw() / 4, d = b.bw() / 16;
    icon_pen(v, clWhite);
    if (browser) {
      v->Polygon({TPoint(c, m - q), TPoint(c + d, m - d), TPoint(c + q, m), TPoint(c + d, m + d), TPoint(c, m + q),
                  TPoint(c - d, m + d), TPoint(c - q, m), TPoint(c - d, m - d)});
    } else {
      v->Polygon({TPoint(c, m + d), TPoint(c + d, m), TPoint(c + q, m), TPoint(c + q - d, m + d), TPoint(c, m + q),
                  TPoint(c + d - q, m + d), TPoint(c - q, m), TPoint(c - d, m)});
    }
    hint(v, b, "F5");
  }
}

void lower_buttons(TCanvas* v) {
  const bool browser = Unit28::mainmode == 0;
  auto fill_icon = [v] {
    v->Pen->Color = clWhite;
    v->Pen->Width = 3;
    v->Brush->Style = bsSolid;
    v->Brush->Color = RGB(80, 80, 80);
  };
  // Pictures, Flash, Java, scripts.
  {
    const int act = browser ? (Unit28::cimages == 1 ? 5 : 2) : 0;
    const Button b = panel_button(v, 13, 0, "", act);
    const int side = b.bw() / 2, sx = b.cx() - side / 2, sy = b.cy() - side / 2;
    fill_icon();
    if (browser) {
      v->Pen->Width = Unit28::cimages == 1 ? 2 : 1;
      v->Rectangle(sx, sy, sx + side, sy + side);
      v->MoveTo(sx, sy + side * 3 / 4);
      v->LineTo(sx + side, sy + side / 3);
      v->Ellipse(sx + side / 5, sy + side / 5, sx + side / 5 + side / 5, sy + side / 5 + side / 5);
    } else {
      v->Rectangle(sx, sy, sx + side, sy + side);
      for (int k = 1; k <= 3; ++k) {
        v->MoveTo(sx + side / 5, sy + k * side / 5);
        v->LineTo(sx + side - side / 5, sy + k * side / 5);
      }
      v->Rectangle(sx + side / 5, sy + 4 * side / 5 - 2, sx + side / 2, sy + side - 2);
    }
    hint(v, b, "F6");
  }
  // One row of the right column in both modes. The switches are held as pointers and read at
  // painting time; a null one marks a button without an on/off state, drawn with act 0. The rows
  // have to agree with kRight in ControlKeyboard.
  struct Lettered {
    int row;
    const char* browser_caption;
    const int* browser_switch;
    const char* chat_caption;
    const int* chat_switch;
    const char* hint;
  };
  const Lettered lettered[] = {{1, "F", &Unit28::crunactivex, "*", nullptr, "F7"},
                               {2, "J", &Unit28::cjava, "+i", &Unit28::cinvis, "F8"},
                               {3, "S", &Unit28::cscript, "C", &Unit28::showchat, "F9"}};
  for (const Lettered& l : lettered) {
    const int* sw = browser ? l.browser_switch : l.chat_switch;
    const int act = sw ? (*sw == 1 ? 5 : 2) : 0;
    const Button b = panel_button(v, 13, l.row, browser ? l.browser_caption : l.chat_caption, act);
    hint(v, b, l.hint);
  }
  // Bookmarks, add bookmark, exit.
  {
    const Button b = panel_button(v, 0, 0, "", 0);
    fill_icon();
    const int s = b.s();
    if (browser) {
      ribbon(v, b, 0);
    } else {
      ribbon(v, b, -s / 6);
      v->MoveTo(b.cx() + s / 6, b.cy());
      v->LineTo(b.cx() + s / 3, b.cy());
    }
    hint(v, b, "F3");
  }
  {
    // Row 1 of this column is left out because the keyboard toggle and the mouse indicator stand
    // there.
    const Button b = panel_button(v, 0, 2, "", 0);
    fill_icon();
    const int s = b.s();
    ribbon(v, b, -s / 6);
    v->MoveTo(b.cx() + s / 6, b.cy());
    v->LineTo(b.cx() + s / 3, b.cy());
    // Crosses the horizontal stroke at its middle, s/4 being halfway between s/6 and s/3, and
    // makes a plus with arms of equal length.
    v->MoveTo(b.cx() + s / 4, b.cy() - s / 12);
    v->LineTo(b.cx() + s / 4, b.cy() + s / 12);
    hint(v, b, "Ctrl+F3");
  }
  {
    const Button b = panel_button(v, 0, 3, "", 0);
    icon_pen(v, clWhite);
    const int c = b.cx(), m = b.cy(), s = b.s();
    v->MoveTo(c - s / 3, m - s / 3);
    v->LineTo(c + s / 3, m + s / 3);
    v->MoveTo(c + s / 3, m - s / 3);
    v->LineTo(c - s / 3, m + s / 3);
    hint(v, b, "Alt+F4");
  }
}

void load_time(TCanvas* v) {
  if (Unit28::mainmode != 0 || Unit28::curstat == 1 || Unit28::lstart == Unit28::lfinish) return;
  // Cutting the difference to 32 signed bits keeps it right when the tick counter wraps between
  // the two stamps: a start at 4294967290 and a finish at 10 give 16 ms.
  long long d = static_cast<std::int32_t>(Unit28::lfinish - Unit28::lstart);
  // A finish before the start shows as zero. Making both stamps equal also lets the test above
  // skip the text at later paintings.
  if (d < 0) {
    d = 0;
    Unit28::lstart = Unit28::lfinish = GetTickCount();
  }
  const Cell stop = cell(0, -4);
  small_text(v, 5, stop.y1 - 1 + (stop.y2 - stop.y1 + 1) - 12, net::load_time_text(d));
}
}  // namespace

void TForm28::InitKeyboard() {
  Unit28::kbl = 14;
  Unit28::divf = 25;
  Unit28::w = kb->Width;
  Unit28::h = kb->Height / 2;
  Unit28::skd = kb->Height / 2;
  // Narrow panels get the smaller gap. A kb of 800 by 600 has h = 300 and a ratio of 2.67, so hs
  // is 2; at 1000 by 600 the ratio is 3.33 and hs is 5. A zero height is tested first to avoid
  // dividing by it.
  Unit28::hs = Unit28::h > 0 && double(Unit28::w) / Unit28::h <= 2.7 ? 2 : 5;
  Unit28::vs = 5;
}

void TForm28::DrawButton(TCanvas* v, const AnsiString& txt, int x1, int y1, int x2, int y2, int w1, int h1, int act) {
  // An act outside the table is drawn as normal instead of reading past its end.
  const Act& a = kActs[act >= 0 && act <= 5 ? act : 0];
  const int xt = floor_int(x1 + w1 / 2 - v->TextWidth(txt) / 2.0);
  const int yt = floor_int(y1 + h1 / 2.0 - v->TextHeight(txt) / 2.0);
  v->Pen->Style = psClear;
  v->Brush->Style = bsSolid;
  v->Brush->Color = a.fill;
  // Only a pressed button is filled to its full height; otherwise the lower half keeps the
  // background. The frame below is drawn with a clear brush so that it does not cover this fill.
  v->FillRect(TRect(x1, y1, x2, act == 3 ? y1 + h1 : y1 + h1 / 2));
  v->Pen->Style = psSolid;
  v->Pen->Width = 1;
  v->Pen->Color = a.frame;
  v->Brush->Style = bsClear;
  v->Rectangle(x1, y1, x2, y2);
  v->Font->Color = clWhite;
  v->TextOut(xt, yt, txt);
}

// Paints the panel into a bitmap and, through pressed(), answers whether the held point lies on a
// key or button. Callers must set np, px and py before the call and read lsta after it.
void TForm28::RepaintKeyboard() {
  if (kb->Width <= 0 || kb->Height <= 0) return;
  InitKeyboard();
  // Reset before painting, so that a hit from an earlier picture cannot send a key. For a hidden
  // window it therefore stays false.
  Unit28::lsta = false;
  // Nobody sees a hidden window's panel: it is painted when the window shows (FormShow), which
  // keeps a picture of the whole window out of the program's start.
  if (!Visible) return;
  TBitmap* bmp = Lg::TBC();
  bmp->SetSize(kb->Width, kb->Height);
  TCanvas* v = bmp->Canvas;
  v->Brush->Style = bsSolid;
  v->Brush->Color = clBlack;
  v->FillRect(TRect(0, 0, kb->Width, kb->Height));
  v->Font->Name = "Tahoma";
  v->Font->Color = clWhite;
  v->Font->Size = 8;
  v->Font->Style = TFontStyles() << fsBold;
  v->Brush->Style = bsClear;
  const int title_top = Unit28::mainmode == 0 ? Edit1->Height + 2 : (Unit28::wb ? int(Unit28::wb->Height) : 0) + 2;
  v->TextOut(ClientWidth / 13, title_top, Label1->Caption);
  const int big = floor_int(Unit28::h / 8.0);
  v->Font->Size = big > 0 ? big : 1;
  v->Font->Style = TFontStyles();
  if (Unit28::ckeyb == 1) keyboard(v);
  keyboard_toggle(v);
  if (Unit28::ckeyb != 1) mouse_indicator(v);
  speed_strip(v);
  upper_buttons(v);
  // These share the lower half with the keys, so only one of the two sets is painted.
  // ControlKeyboard makes the same choice by ckeyb.
  if (Unit28::ckeyb != 1) lower_buttons(v);
  load_time(v);
  kb->Picture->Bitmap = bmp;
  Lg::fo(bmp);
}

// Turns the point into a row and column, repaints with the press recorded, then runs the action.
// It is entered from the mouse button, from Timer1 for repeats and from mouse moves over the speed
// strip.
void TForm28::ControlKeyboard(int x, int y, bool) {
  if (Unit28::w <= 0 || Unit28::h <= 0) return;
  const double r = Unit28::h / 4.0;
  const int b = floor_int(Unit28::w / 14.0);
  // Undoes cell(): with w = 1400, h = 400, skd = 400 and gaps of 5, the point 250, 450 gives
  // column 2 and row 0. Points in a gap still fall into some column, which is why the keys below
  // also ask lsta.
  const int j = floor_int((y - Unit28::skd - Unit28::vs / 2.0) / r);
  const int k = floor_int((x - Unit28::hs / 2.0) * 14 / Unit28::w);
  // The point is stored before the repaint because pressed() reads it there. Setting np is also
  // what makes kbMouseDown start the auto-repeat.
  auto press = [&] {
    Unit28::np = true;
    Unit28::px = x;
    Unit28::py = y;
    RepaintKeyboard();
  };
  auto toggle_keyboard = [&] {
    Unit28::ckeyb = 1 - Unit28::ckeyb;
    Unit28::np = true;
    Unit28::px = x;
    Unit28::py = y;
    FormResize(this);
  };
  if (Unit28::ckeyb != 1 && j >= 0) {
    using Routine = void (TForm28::*)();
    Routine routine = nullptr;
    if (k == 0) {
      // Indexed by row. The empty entry is the toggle's row, which falls through to the last test
      // of this method.
      static constexpr Routine kLeft[] = {&TForm28::DoBookmarkList, nullptr, &TForm28::DoBookmarkAdd, &TForm28::DoExitA};
      if (j <= 3) routine = kLeft[j];
    } else if (k == 13) {
      static constexpr Routine kRight[] = {&TForm28::DoPics, &TForm28::DoFlash, &TForm28::DoJava, &TForm28::DoScripts};
      if (j <= 3) routine = kRight[j];
    }
    if (routine) {
      press();
      (this->*routine)();
      return;
    }
  }
  if (j < 0) {
    if (k == 0) {
      using Routine = void (TForm28::*)();
      static constexpr Routine kUpper[] = {&TForm28::DoStop, &TForm28::DoRefresh, &TForm28::DoBackward, &TForm28::DoForward};
      // Keeps the index into the table from going below 0: with the sizes above, y = 0 lies in the
      // half gap over the top button and gives row -5.
      if (j >= -4) {
        press();
        (this->*kUpper[j + 4])();
      }
    } else if (k == 13) {
      // The reverse of the knob's position in speed_strip. With the groove at 33 and 333 high, y =
      // 33 gives -100, y = 200 gives 0 and y = 366 gives 100. The limits below hold the range when
      // the pointer leaves the groove. np is not set here, so this branch starts no auto-repeat.
      int speed = floor_int((y - Unit28::pry) * 200.0 / Unit28::prh) - 100;
      if (speed < -100) speed = -100;
      if (speed > 100) speed = 100;
      Unit28::cspd = speed;
      Timer2->Enabled = true;
      RepaintKeyboard();
    }
    return;
  }
  if (Unit28::ckeyb == 1) {
    // Stays true for character and special keys, which use up a one-shot shift; Shift, Language
    // and the toggle clear it.
    bool key_case = true;
    if (j == 0) {
      press();
      if (Unit28::lsta && k >= 0 && k <= 13) PressKey(net::kKeyCodes[0][k]);
    } else if (j == 1) {
      // Takes off the half column by which this row is shifted. At x = 30, with the sizes above,
      // the result is -1, which is the toggle.
      const int k1 = floor_int((x - Unit28::hs / 2.0 - b / 2.0) * 14 / Unit28::w);
      if (k1 < 0) {
        toggle_keyboard();
        key_case = false;
      } else {
        press();
        if (Unit28::lsta && k1 <= 13) PressKey(net::kKeyCodes[1][k1]);
      }
    } else if (j == 2) {
      // Counts from the column after Shift: -1 is Shift, 0 to 10 are keys, and 11 and 12 are the
      // two columns of Language.
      const int k2 = floor_int((x - Unit28::hs / 2.0 - b) * 14 / Unit28::w);
      if (k2 == -1) {
        // Cycles from off to one-shot to caps and back to off, before press() so that the repaint
        // shows the new captions.
        Unit28::cshift = Unit28::cshift + 1 > 2 ? 0 : Unit28::cshift + 1;
        press();
        key_case = false;
      } else if (k2 > 10) {
        // The window's own keyboard language: the desktop's layout is left alone.
        Unit28::clang = 1 - Unit28::clang;
        press();
        key_case = false;
      } else if (k2 >= 0) {
        press();
        if (Unit28::lsta) PressKey(net::kKeyCodes[2][k2]);
      } else {
        key_case = false;
      }
    } else if (j == 3) {
      press();
      if (Unit28::lsta && k >= 0 && k <= 13) PressKey(net::kKeyCodes[3][k]);
    } else {
      key_case = false;
    }
    // PressKey has already read the shift state by now, so the one-shot can be dropped. Caps (2)
    // stays until Shift is clicked again.
    if (key_case && Unit28::cshift == 1) {
      Unit28::cshift = 0;
      RepaintKeyboard();
    }
    return;
  }
  if (j == 1) {
    const int k1 = floor_int((x - Unit28::hs / 2.0 - b / 2.0) * 14 / Unit28::w);
    if (k1 == -1) toggle_keyboard();
  }
}

void TForm28::kbMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  ControlKeyboard(X, Y, true);
  if (Unit28::np) {
    // Half a second passes before the first repeat; Timer1Timer then shortens the interval to 50
    // ms.
    Timer1->Interval = 500;
    Timer1->Enabled = true;
  }
}

void TForm28::Timer1Timer(TObject*) {
  if (!Unit28::np) {
    Timer1->Enabled = false;
    return;
  }
  // Replays the stored point as a new press, so a held panel button repeats just as a key does.
  ControlKeyboard(Unit28::px, Unit28::py, true);
  Timer1->Interval = 50;
}

void TForm28::kbMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // The press must end before the repaint, which then shows the key released and the speed knob
  // back in the middle.
  EndPress();
  RepaintKeyboard();
}

void TForm28::EndPress() {
  Unit28::np = false;
  Timer1->Enabled = false;
  Unit28::cspd = 0;
  Timer2->Enabled = false;
  Unit28::lsta = false;
}

void TForm28::kbMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  if (!Shift.Contains(ssLeft) || Unit28::w <= 0 || Unit28::h <= 0) return;
  const int j = floor_int((Y - Unit28::skd - Unit28::vs / 2.0) / (Unit28::h / 4.0));
  const int k = floor_int((X - Unit28::hs / 2.0) * 14 / Unit28::w);
  // Only the speed strip follows a drag. Moving off it sideways leaves the last speed in force
  // until the button is released.
  if (j < 0 && k == 13) ControlKeyboard(X, Y, true);
}

// The language is the window's own state, so there is no desktop layout to check: the key
// carries the character its table shows.
void TForm28::CheckLayout() {}

void TForm28::PressKey(int key) {
  CheckLayout();
  // Handles waiting messages first, so handlers such as kbMouseUp can run inside this call. The
  // language and shift are read after it, when the text is looked up.
  Application->ProcessMessages();
  const AnsiString text = net::char_of_code(key, Unit28::clang, Unit28::cshift != 0);
  platform::post_typed_key(WORD(key), text, Unit28::cshift != 0);
}
