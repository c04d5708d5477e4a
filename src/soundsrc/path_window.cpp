// TForm40's window: controls and captions, the keys, the map and the point table.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>
#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "platform/whole_pixel_text.h"
#include "soundsrc/form40.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
AnsiString G(int id) { return ui::gr_text(id); }

// Makes a caption panel of fixed height 30 in the form's background colour. A null caption leaves
// Caption untouched, which suits the panels whose text Recaption sets afterwards.
TPanel* panel(TForm40* f, int left, int top, int width, const char* caption = nullptr) {
  auto* p = ui::place<TPanel>(f, left, top, width, 30);
  p->Color = Lg::formback;
  if (caption) p->Caption = caption;
  return p;
}

// Rounds towards minus infinity, where a plain cast would cut towards zero. Around the map's
// centre the cast would merge two pixels into one: -0.4 must give -1 while 0.4 gives 0.
int pascal_floor(double v) { return int(std::floor(v)); }
}  // namespace

// Creates the controls first, then the captions, then the event handlers. Recaption writes through
// the panel pointers and the handlers use the images and Timer1, so all of these have to exist
// before those steps.
void TForm40::build_controls() {
  BorderStyle = bsSingle;
  Position = poScreenCenter;
  // Lets the form see keys before the focused control does, so the shortcuts work whichever child
  // has the focus.
  KeyPreview = true;
  ClientWidth = 792;
  ClientHeight = 496;
  Color = Lg::formback;
  Image1 = ui::place<TImage>(this, 4, 4, 560, 388);
  // Anchored on all four sides, the map takes the extra width of a larger window, while Image2
  // below keeps its width at the right edge and grows only in height.
  Image1->Anchors = akLeft | akTop | akRight | akBottom;
  Image2 = ui::place<TImage>(this, 568, 4, 220, 388);
  Image2->Anchors = akTop | akRight | akBottom;
  // the pad: up, left, centre (a point), right, down
  Panel13 = ui::place<TPanel>(this, 38, 396, 32, 32);
  Panel14 = ui::place<TPanel>(this, 4, 430, 32, 32);
  Panel15 = ui::place<TPanel>(this, 38, 430, 32, 32);
  Panel16 = ui::place<TPanel>(this, 72, 430, 32, 32);
  Panel17 = ui::place<TPanel>(this, 38, 464, 32, 32);
  // The order up, left, right, down must match arrows[], because one index k picks the panel, the
  // image field and the arrow drawn. Panel15 is left out, as the centre carries no arrow.
  TPanel* pads[] = {Panel13, Panel14, Panel16, Panel17};
  TImage** arrows[] = {&Image3, &Image4, &Image5, &Image6};
  for (int k = 0; k < 4; ++k) {
    *arrows[k] = ui::place<TImage>(pads[k], 2, 2, 28, 28);
    ui::draw_pad_arrow(*arrows[k], k);
  }
  Panel15->Color = Lg::formback;
  Panel1 = panel(this, 112, 396, 150);    // New path
  Panel2 = panel(this, 266, 396, 120);    // Open
  Panel3 = panel(this, 390, 396, 130);    // Save
  Panel4 = panel(this, 524, 396, 130);    // Previous
  Panel5 = panel(this, 658, 396, 130);    // Next
  Panel6 = panel(this, 112, 430, 250);    // Point/path parameters
  Panel7 = panel(this, 366, 430, 120);    // Go to
  Panel8 = panel(this, 490, 430, 36, "-");
  Panel8->Hint = "Ctrl+Minus";
  Panel9 = panel(this, 530, 430, 36, "+");
  Panel9->Hint = "Ctrl+Plus";
  Panel10 = panel(this, 570, 430, 36, "F2");
  Panel11 = panel(this, 112, 464, 200);   // Cancel
  Panel12 = panel(this, 316, 464, 200);   // Apply
  // Holding the buttons to the bottom edge keeps them below the images when the window grows.
  for (TPanel* p : {Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12,
                    Panel13, Panel14, Panel15, Panel16, Panel17})
    p->Anchors = akLeft | akBottom;
  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  // The value is also a state: Timer1Timer reads 500 as "first step not yet made", so changing it
  // here means changing arrow_down and Timer1Timer too.
  Timer1->Interval = 500;
  Timer1->OnTimer = platform::method(this, &TForm40::Timer1Timer);
  Recaption();

  OnShow = platform::method(this, &TForm40::FormShow);
  OnResize = platform::method(this, &TForm40::FormResize);
  OnKeyDown = platform::method(this, &TForm40::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm40::FormKeyUp);
  OnClose = platform::method(this, &TForm40::FormClose);
  // Each arrow image covers most of its pad panel, so both get the handlers and a press on the
  // uncovered rim works as well.
  for (TControl* c : std::initializer_list<TControl*>{Panel13, Panel14, Panel16, Panel17, Image3, Image4, Image5, Image6}) {
    c->OnMouseDown = platform::method(this, &TForm40::PadMouseDown);
    c->OnMouseUp = platform::method(this, &TForm40::PadMouseUp);
  }
  Image1->OnMouseDown = platform::method(this, &TForm40::Image1MouseDown);
  // Wraps an action without arguments as a mouse handler. The button is dropped, so pressing
  // whichever mouse button runs the action.
  const auto on_down = [](std::function<void()> e) {
    return [e](TObject*, TMouseButton, TShiftState, int, int) { e(); };
  };
  const auto on_click = [](std::function<void()> e) { return [e](TObject*) { e(); }; };
  Panel15->OnClick = on_click([this] { add_point(); });
  Panel1->OnMouseDown = on_down([this] { new_path(); });   // the panel does what its caption says
  Panel2->OnMouseDown = on_down([this] { open_path(); });
  Panel3->OnMouseDown = on_down([this] { save_path(); });
  Panel4->OnMouseDown = on_down([this] { previous_point(); });
  Panel5->OnMouseDown = on_down([this] { next_point(); });
  Panel6->OnMouseDown = on_down([this] { path_parameters(); });
  Panel7->OnMouseDown = on_down([this] { go_to(); });
  Panel8->OnMouseDown = on_down([this] { zoom_out(); });
  Panel9->OnMouseDown = on_down([this] { zoom_in(); });
  // The same toggle as the F2 key in FormKeyDown; the two have to change together.
  Panel10->OnClick = on_click([this] { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; });
  Panel11->OnClick = on_click([this] { cancel_path(); });
  Panel12->OnClick = on_click([this] { confirm_path(); });
}

// Sets only the texts looked up by number; the "-", "+" and "F2" captions from build_controls
// stay. It creates nothing, so it can be called again once the panels exist.
void TForm40::Recaption() {
  Caption = G(1008);
  Panel1->Caption = G(1005);
  Panel2->Caption = G(1006);
  Panel3->Caption = G(1007);
  Panel4->Caption = G(1009);
  Panel5->Caption = G(1010);
  Panel6->Caption = G(1012);
  Panel7->Caption = G(919);
  Panel11->Caption = G(16);
  Panel12->Caption = G(1020);
}

void TForm40::FormShow(TObject*) {
  RepaintMap();
  RepaintTable();
}

void TForm40::FormResize(TObject*) {
  RepaintTable();
  RepaintMap();
}

// The Ctrl shortcuts are tried first, and a Ctrl key without one falls through to the second
// switch. That is how Ctrl+Left reaches arrow_down, where Timer1Timer then finds Ctrl held and
// walks the points.
void TForm40::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  const bool ctrl = Shift.Contains(ssCtrl);
  if (ctrl) {
    switch (Key) {
      case 'N': new_path(); return;
      case 'O': open_path(); return;
      case 'S': save_path(); return;
      case 'P': path_parameters(); return;
      case 'G': go_to(); return;
      case 187: case VK_ADD: zoom_in(); return;
      case 189: case VK_SUBTRACT: zoom_out(); return;
      default: break;
    }
  }
  switch (Key) {
    // The four arrows share one call because the direction is not passed on: Timer1Timer asks
    // which keys are down at each tick, which also allows diagonal moves.
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: arrow_down(); return;
    case VK_SPACE: add_point(); return;
    case VK_RETURN: confirm_path(); return;
    case VK_ESCAPE: cancel_path(); return;
    case VK_F2: WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; return;
    default: return;
  }
}

bool TForm40::any_arrow_held() {
  return Lg::IsPushed(VK_LEFT) || Lg::IsPushed(VK_RIGHT) || Lg::IsPushed(VK_UP) || Lg::IsPushed(VK_DOWN);
}

// Does nothing while the timer runs, so the keyboard's own repeat adds no steps and a second arrow
// simply joins at the next tick.
void TForm40::arrow_down() {
  if (Timer1->Enabled) return;
  Timer1->Interval = 500;
  // This direct call makes the first step and turns the interval from 500 into 499, so the timer
  // starts with the long pause still ahead.
  Timer1Timer(Timer1);
  Timer1->Enabled = true;
}

// Runs for every released key, so it asks whether an arrow is still down: letting go of Shift, or
// of one of two arrows, must not end the movement.
void TForm40::FormKeyUp(TObject*, WORD&, TShiftState) {
  if (!any_arrow_held()) Timer1->Enabled = false;
}

// Without this a held arrow would go on moving the cursor after the window has closed.
void TForm40::FormClose(TObject*, TCloseAction&) { Timer1->Enabled = false; }

// Sets all four flags afresh from Sender, a panel counting the same as its image. They must be set
// before arrow_down, which makes the first step within the same call.
void TForm40::PadMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  Lg::preup = Sender == Panel13 || Sender == Image3;
  Lg::preleft = Sender == Panel14 || Sender == Image4;
  Lg::preright = Sender == Panel16 || Sender == Image5;
  Lg::predown = Sender == Panel17 || Sender == Image6;
  arrow_down();
}

void TForm40::PadMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Lg::preup = Lg::predown = Lg::preleft = Lg::preright = false;
  Timer1->Enabled = false;
}

// The first step at once, the second 499 ms later, then one every 30 ms while an arrow is held.
void TForm40::Timer1Timer(TObject*) {
  // The test for 499 must stand before the test for 500. In the other order the first call would
  // go from 500 through 499 to 30 at once, and the long pause would be lost.
  if (Timer1->Interval == 499) Timer1->Interval = 30;
  if (Timer1->Interval == 500) Timer1->Interval = 499;
  const bool ten = Lg::IsPushed(VK_SHIFT) || Lg::IsPushed('Q');
  // One step is zm2 map units, which px and py draw as zm1 pixels. At a zoom of 1:10 a step is 10
  // units or 1 pixel, and with Shift or Q 100 units or 10 pixels.
  const int step = ten ? 10 * Unit40::zm2 : Unit40::zm2;
  const bool ctrl = Lg::IsPushed(VK_CONTROL);
  bool moved = false;
  if (Lg::IsPushed(VK_LEFT)) {
    // Ctrl changes only left and right into steps along the path; up and down move the cursor with
    // or without it.
    if (ctrl) previous_point();
    else Unit40::cx = std::max(Unit40::cmin, Unit40::cx - step);
    moved = true;
  }
  if (Lg::IsPushed(VK_RIGHT)) {
    if (ctrl) next_point();
    else Unit40::cx = std::min(Unit40::cmax, Unit40::cx + step);
    moved = true;
  }
  if (Lg::IsPushed(VK_UP)) {
    // Up adds to cy because map y grows upwards, against the screen's y; py turns it round. The
    // clamp keeps the cursor within cmin..cmax.
    Unit40::cy = std::min(Unit40::cmax, Unit40::cy + step);
    moved = true;
  }
  if (Lg::IsPushed(VK_DOWN)) {
    Unit40::cy = std::max(Unit40::cmin, Unit40::cy - step);
    moved = true;
  }
  if (moved) repaint_all();
}

// The inverse of px and py in RepaintMap, followed by adding a point there. At 1:10 in a map 560
// wide, X = 300 is 20 pixels right of the centre and gives cx = 200. The cast to double keeps the
// division from dropping fractions.
void TForm40::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  const int w2 = Image1->Width / 2, h2 = Image1->Height / 2;
  Unit40::cx = pascal_floor(double(X - w2) / Unit40::zm1 * Unit40::zm2);
  Unit40::cy = pascal_floor(double(h2 - Y) / Unit40::zm1 * Unit40::zm2);
  add_point();
}

void TForm40::repaint_all() {
  RepaintMap();
  RepaintTable();
}

// Draws the text in white one pixel off in four directions, then in black on top, so it stays
// readable across grid lines. It leaves the brush clear, so a caller that fills shapes afterwards
// must set bsSolid again.
void TForm40::PlaceText(TCanvas* c, int x, int y, const AnsiString& text) {
  c->Brush->Style = bsClear;
  c->Font->Color = clWhite;
  for (const auto& d : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
    c->TextOut(x + d.first, y + d.second, text);
  c->Font->Color = clBlack;
  c->TextOut(x, y, text);
}

// Paints the whole map into an off-screen bitmap and hands it to Image1 in one go. The layers go
// from back to front: listener, grid, labels, path, cursor.
void TForm40::RepaintMap() {
  const int W = Image1->Width, H = Image1->Height;
  // Leaves before the bitmap is made, so there is nothing to release.
  if (W <= 0 || H <= 0) return;
  const platform::WholePixelText whole;   // aliased labels keep even letter gaps
  const int w2 = W / 2, h2 = H / 2;
  // Widened to 64 bits so that the products in mm are not formed in 32 bits.
  const long long zm1 = Unit40::zm1, zm2 = Unit40::zm2;
  // Adding 0.5 before the floor rounds to the nearest pixel: at 1:10, x = 16 is 1.6 pixels and
  // lands 2 right of the centre.
  auto px = [&](double x) { return w2 + pascal_floor(x / zm2 * zm1 + 0.5); };
  auto py = [&](double y) { return h2 - pascal_floor(y / zm2 * zm1 + 0.5); };
  // Scales the listener's lengths with integer division, which cuts towards zero. Positive and
  // negative lengths therefore match, mm(-85) being -8 and mm(85) being 8 at 1:10, and the figure
  // stays symmetric.
  auto mm = [&](long long d) { return int(d * zm1 / zm2); };
  TBitmap* bm = Lg::TBC();
  try {
    bm->SetSize(W, H);
    TCanvas& c = *bm->Canvas;
    c.Brush->Style = bsSolid;
    c.Brush->Color = RGB(200, 200, 240);
    c.FillRect(TRect(0, 0, W, H));
    // the listener: ears, nose, head
    c.Pen->Color = clBlack;
    c.Pen->Width = 2;
    c.Brush->Color = clWhite;
    for (int ex : {-90, 90})
      c.Ellipse(w2 + mm(ex) - mm(30), h2 - mm(30), w2 + mm(ex) + mm(30), h2 + mm(30));
    c.Polygon({TPoint(w2 - mm(85), h2), TPoint(w2 + mm(85), h2), TPoint(w2, h2 - mm(120))});
    // The head comes last so that its white fill hides the inner halves of the ears and the base
    // of the nose. Of the nose, 120 long against a head radius of 90, only the tip remains.
    c.Ellipse(w2 - mm(90), h2 - mm(90), w2 + mm(90), h2 + mm(90));
    // the grid: the smallest power of ten not below 35 pixels' worth
    const double g = std::pow(10.0, std::ceil(std::log10(35.0 * zm2 / zm1)));
    c.Pen->Width = 1;
    c.Font->Name = soundpath::kLabelFont;
    c.Font->Size = 8;
    c.Font->Style = TFontStyles() << fsBold;
    const int th = c.TextHeight("9");
    // The unit follows from the grid spacing g and not from the value, so all labels of one
    // drawing share it. With g = 10000 and k = -3 the value -30000 becomes "-30" with text 1003.
    auto label = [&](long long k, AnsiString& number, AnsiString& unit) {
      const long long v = (long long)std::floor(k * g);
      if (g < 1000) {
        number = IntToStr(v);
        unit = G(1002);
      } else if (g >= 1000000) {
        number = IntToStr(v / 1000000);
        unit = G(1004);
      } else {
        number = IntToStr(v / 1000);
        unit = G(1003);
      }
    };
    // Counts the lines that fit on each side of the centre. With W = 560 at 1:10 and g = 1000 it
    // is 5600 / 2000, floored to 2, so k runs from -2 to 2 and x from 80 to 480.
    const long long kx = (long long)std::floor(W * double(zm2) / zm1 / (2 * g));
    const long long ky = (long long)std::floor(H * double(zm2) / zm1 / (2 * g));
    for (long long k = -kx; k <= kx; ++k) {
      const int x = w2 + pascal_floor(k * g / zm2 * zm1 + 0.5);
      c.Pen->Color = k == 0 ? RGB(128, 128, 0) : clBlack;
      c.MoveTo(x, 0);
      c.LineTo(x, H);
    }
    for (long long k = -ky; k <= ky; ++k) {
      const int y = h2 - pascal_floor(k * g / zm2 * zm1 + 0.5);
      c.Pen->Color = k == 0 ? RGB(128, 128, 0) : clBlack;
      c.MoveTo(0, y);
      c.LineTo(W, y);
    }
    AnsiString number, unit;
    // The labels get loops of their own after all the lines, so no grid line is drawn across a
    // text.
    for (long long k = -ky; k <= ky; ++k) {
      const int y = h2 - pascal_floor(k * g / zm2 * zm1 + 0.5);
      label(k, number, unit);
      PlaceText(&c, 2, y + 2, number);
      PlaceText(&c, 2, y + 2 + th, unit);
      PlaceText(&c, W - 2 - c.TextWidth(number), y + 2, number);
      PlaceText(&c, W - 2 - c.TextWidth(unit), y + 2 + th, unit);
    }
    for (long long k = -kx; k <= kx; ++k) {
      const int x = w2 + pascal_floor(k * g / zm2 * zm1 + 0.5);
      label(k, number, unit);
      PlaceText(&c, x + 3, 2, number);
      PlaceText(&c, x + 3, 2 + th, unit);
      PlaceText(&c, x + 3, H - 2 * th - 2, number);
      PlaceText(&c, x + 3, H - th - 2, unit);
    }
    // the path, its arrowheads and the line from the last point to the cursor
    c.Brush->Style = bsSolid;
    const std::vector<rebro>& path = Unit40::path;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const int x0 = px(path[i].x), y0 = py(path[i].y);
      if (i + 1 < path.size()) {
        // A segment belongs to the point it starts from, so the selected point colours the line
        // that leaves it.
        const TColor col = int(i) == Unit40::selected ? RGB(250, 50, 50) : RGB(50, 100, 200);
        const int x1 = px(path[i + 1].x), y1 = py(path[i + 1].y);
        c.Pen->Color = col;
        c.Pen->Width = 2;
        c.MoveTo(x0, y0);
        c.LineTo(x1, y1);
        const int hx = (x1 - x0) / 2, hy = (y1 - y0) / 2, mx = x0 + hx, my = y0 + hy;
        // The minus turns the screen's downward y into an ordinary angle, and corner subtracts the
        // sine to turn it back. For a segment going straight up a is 90 degrees and the tip lies
        // 10 pixels above the middle.
        const double a = -std::atan2(double(hy), double(hx));
        auto corner = [&](double r, double ang) {
          return TPoint(pascal_floor(mx + r * std::cos(ang) + 0.5), pascal_floor(my - r * std::sin(ang) + 0.5));
        };
        c.Pen->Width = 1;
        c.Brush->Color = col;
        // The tip lies 10 pixels ahead of the segment's middle, and the two rear corners 6 pixels
        // from it, 120 degrees to either side.
        c.Polygon({corner(10, a), corner(6, a + 2 * std::numbers::pi / 3), corner(6, a + 4 * std::numbers::pi / 3)});
      } else {
        c.Pen->Width = 1;
        c.Pen->Color = RGB(0, 0, 128);
        c.MoveTo(x0, y0);
        c.LineTo(px(Unit40::cx), py(Unit40::cy));
      }
    }
    c.Pen->Width = 1;
    // A second pass, so that the squares lie on top of every segment and arrowhead.
    for (std::size_t i = 0; i < path.size(); ++i) {
      const bool sel = int(i) == Unit40::selected;
      c.Pen->Color = sel ? RGB(200, 0, 0) : RGB(0, 0, 128);
      c.Brush->Color = sel ? RGB(100, 0, 0) : RGB(0, 0, 64);
      const int x = px(path[i].x), y = py(path[i].y);
      // The right and bottom edges are exclusive, so -3 and +4 give a 7-pixel square centred on
      // the point.
      c.Rectangle(x - 3, y - 3, x + 4, y + 4);
    }
    // the cursor
    const int cx = px(Unit40::cx), cy = py(Unit40::cy);
    c.Brush->Style = bsClear;
    c.Pen->Color = clRed;
    c.Pen->Width = 2;
    c.Rectangle(cx - 3, cy - 3, cx + 5, cy + 5);
    c.Pen->Width = 1;
    // LineTo leaves out its end pixel, hence 11 on the far side for arms of equal length.
    c.MoveTo(cx - 10, cy);
    c.LineTo(cx + 11, cy);
    c.MoveTo(cx, cy - 10);
    c.LineTo(cx, cy + 11);
    Image1->Picture->Bitmap = bm;
  } catch (...) {
    // The bitmap is handed to Lg::fo on the failing way out too, before the exception goes on to
    // the caller.
    Lg::fo(bm);
    throw;
  }
  Lg::fo(bm);
}

// Shows four lines of general figures and, below them, the points around the selected one. The
// list does not scroll by itself: the selected point always takes the middle row and the others
// move past it.
void TForm40::RepaintTable() {
  const int W = Image2->Width, H = Image2->Height;
  if (W <= 0 || H <= 0) return;
  const platform::WholePixelText whole;   // aliased info lines keep even letter gaps
  TBitmap* bm = Lg::TBC();
  try {
    bm->SetSize(W, H);
    TCanvas& c = *bm->Canvas;
    c.Brush->Style = bsSolid;
    c.Brush->Color = Lg::formback;
    c.FillRect(TRect(0, 0, W, H));
    c.Font->Name = soundpath::kLabelFont;
    c.Font->Size = 8;
    c.Font->Color = clBlack;
    c.Font->Style = TFontStyles() << fsBold;
    const int th = c.TextHeight("9");
    const int rate = Unit40::discrfreq;
    c.Brush->Style = bsClear;
    c.TextOut(2, 2, G(36) + " " + IntToStr(Unit40::zm1) + ":" + IntToStr(Unit40::zm2));
    c.TextOut(2, th + 2, G(805) + " " + IntToStr(Unit40::cx) + ":" + IntToStr(Unit40::cy));
    c.TextOut(2, 2 * th + 2, G(1011) + " " + IntToStr(int(Unit40::path.size())));
    c.TextOut(2, 3 * th + 2, G(1015) + IntToStr(Unit40::sellen) + G(873) + " (" +
                                 IntToStr(soundpath::samples_to_ms(Unit40::sellen, rate)) + G(328) + ")");
    const int ty = 4 * th + 2, rh = th + 4;
    // An odd count gives the selected point as many rows above as below. With 18 rows fitting, 17
    // are used and half is 8. A very low image still gets one row.
    int rows = std::max(1, (H - ty - 2) / rh);
    if (rows % 2 == 0) rows = std::max(1, rows - 1);
    const int half = (rows - 1) / 2;
    const int n = int(Unit40::path.size());
    for (int r = 0; r < rows; ++r) {
      const int i = Unit40::selected - half + r;
      // Rows before the first point or after the last stay blank; with point 0 selected the upper
      // half is empty.
      if (i < 0 || i >= n) continue;
      const int y = ty + r * rh;
      const bool sel = i == Unit40::selected;
      if (sel) {
        c.Brush->Style = bsSolid;
        c.Brush->Color = RGB(200, 225, 255);
        c.Pen->Color = RGB(100, 150, 200);
        c.Pen->Width = 1;
        c.Rectangle(2, y, W - 2, y + rh - 1);
      }
      c.Font->Style = sel ? TFontStyles() << fsBold : TFontStyles();
      const rebro& p = Unit40::path[std::size_t(i)];
      AnsiString t = IntToStr(i + 1) + ") " + IntToStr(p.x) + ":" + IntToStr(p.y);
      // The time belongs to the segment after a point, so the last point is listed without one.
      if (i + 1 < n)
        t = t + ":" + IntToStr(p.time) + G(873) + " (" + IntToStr(soundpath::samples_to_ms(p.time, rate)) + G(328) + ")";
      // The selected row has made the brush solid; cleared again, the text does not paint a box
      // over the highlight.
      c.Brush->Style = bsClear;
      c.TextOut(4, y + 2, t);
    }
    Image2->Picture->Bitmap = bm;
  } catch (...) {
    Lg::fo(bm);
    throw;
  }
  Lg::fo(bm);
}
