// TForm1: the keyboard cursor engine (Timer1, 25 ms), the main window's keys and the cursor
// settings block with its switches and steppers.
#include <algorithm>
#include <cmath>

#include "canvas/cursor/cursor_step_kernel.h"
#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/cursor/form24.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"


namespace {
using canvas::caption_int;

// The engine tests these numbers as ranges, so their order matters: on a press of Space 0 to 4
// write an undo step, of which 3 and 4 also draw at once, while 5 to 13 and 15 get a mouse-up.
constexpr int kPen = 0, kBrush = 1, kInvertor = 2, kFill2 = 4, kLine = 5, kTriangle = 13, kText = 14,
              kSelection = 15;

bool held(int vk) { return Lg::IsPushed(vk); }
// Arrows pressed with Ctrl or Shift belong to the shortcuts in FormKeyDown, so the engine moves
// the cursor only when neither is held.
bool plain() { return !held(VK_CONTROL) && !held(VK_SHIFT); }
// Turns a held Alt into the ssAlt that the stepper handlers look for, so a shortcut with Alt takes
// the same fine step as a click with Alt.
TShiftState alt_fine() { return held(VK_MENU) ? TShiftState() << ssAlt : TShiftState(); }

// A switch has no separate flag: the panel's colour is its state, and the engine compares that
// colour on each use. A colour that is neither flagon nor flagoff becomes flagon here.
void flip(TPanel* p) { p->Color = p->Color == Lg::flagon ? Lg::flagoff : Lg::flagon; }

// Bug, Circle, Focus and Vector are marks of the display: it shows their change at once.
void flip_cursor_mark(TForm1& f, TPanel* p) {
  flip(p);
  Unit1::oldtbi = nullptr;
  f.RepaintImg();
}

// Controls of the cursor block: under the shell's switches at the top right, anchored there.
constexpr TAnchors kTopRight = akTop | akRight;

// The hint must not be null, because its first character is read; an empty string leaves the hint
// switched off.
TPanel* make_panel(TForm1* f, int left, int top, int w, int h, const AnsiString& caption, const char* hint,
                   TAnchors anchors = kTopRight) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->SetBounds(left, top, w, h);
  p->Anchors = anchors;
  p->Caption = caption;
  p->Hint = AnsiString(hint);
  p->ShowHint = hint[0] != 0;
  p->Cursor = crHandPoint;
  return p;
}

TLabel* make_label(TForm1* f, int left, int top, int width, const AnsiString& caption, TAnchors anchors = kTopRight) {
  auto* l = new TLabel(f);
  l->Parent = f;
  l->AutoSize = false;
  l->SetBounds(left, top, width, 16);
  l->Anchors = anchors;
  l->Caption = caption;
  return l;
}
}  // namespace

void TForm1::create_cursor_controls() {
  using platform::method;
  // The shell puts eight switches in two rows of four left of the lens; a third row of switches
  // and a row of the four values follow under them, the spiral pair and the heading beside zoom.
  const int step = 120, lens_left = ClientWidth - 4 - 111;
  // With a client width of 1000 the lens starts at 885 and the block at 397, so the four columns
  // begin at 397, 517, 637 and 757. Panels are 116 wide, which leaves a gap of 4.
  const int block = lens_left - 8 - 4 * step;
  auto on_off = [](bool on) { return on ? Lg::flagon : Lg::flagoff; };
  // The hint texts repeat shortcuts that FormKeyDown and FormKeyUp test in code, so a changed key
  // has to be changed in both places.
  Panel4 = make_panel(this, block, 58, step - 4, 22, canvas::gr_text(29), "Shift+S");
  Panel2 = make_panel(this, block + step, 58, step - 4, 22, canvas::gr_text(65), "Shift+Z");
  Panel8 = make_panel(this, block + 2 * step, 58, step - 4, 22, canvas::gr_text(202), "Shift+M");
  Panel36 = make_panel(this, block + 3 * step, 58, step - 4, 22, canvas::gr_text(236), "Ctrl+Shift+Q");
  // Starting states are set as colours and not through the click handlers, which would also
  // repaint or call ShowCursor.
  Panel4->Color = on_off(false);
  Panel2->Color = on_off(true);
  Panel8->Color = on_off(true);
  Panel36->Color = on_off(false);
  Panel7->Color = on_off(true);    // the ring and the guide marks are on at start
  Panel14->Color = on_off(true);

  // Values live in hidden labels; each group shows one in pixels or degrees with its steppers.
  Label14->Caption = "10";
  // Its place under Panel4 does not matter, since the next line hides it. The text is the setting
  // itself in tenths: "50" stands for 5.0.
  Label40 = make_label(this, block, 58, 30, "50");
  for (TLabel* l : {Label12, Label14, Label33, Label40}) l->Visible = false;
  // The members point at the form's own pointer fields, because the controls do not exist yet; the
  // loop below creates each one and stores it through them.
  struct Group {
    TLabel** heading;
    int text_id;
    TLabel** shown;
    TPanel** minus;
    TPanel** plus;
    const char* minus_hint;
    const char* plus_hint;
  };
  const Group groups[] = {{&Label13, 34, &Label26, &PanMinusRot, &PanPlusRot, "Shift+Left", "Shift+Right"},
                          {&Label15, 35, &Label27, &PanMinusSpd, &PanPlusSpd, "Ctrl+Shift+Left", "Ctrl+Shift+Right"},
                          {&Label6, 215, &Label32, &PanMinusSpir, &PanPlusSpir, "Shift+Down", "Shift+Up"},
                          {&Label37, 236, &Label39, &PanMinusQ, &PanPlusQ, "Shift+A", "Shift+Q"}};
  int x = block;
  // Within a column the heading takes 54 pixels, the value 26, then come two buttons of 17 at 80
  // and 99. The last one ends at 116, level with the switches above.
  for (const Group& g : groups) {
    *g.heading = make_label(this, x, 88, 54, canvas::gr_text(g.text_id));
    *g.shown = make_label(this, x + 54, 88, 26, "");
    *g.minus = make_panel(this, x + 80, 84, 17, 22, "\x96", g.minus_hint);   // en dash of code page 1251
    *g.plus = make_panel(this, x + 99, 84, 17, 22, "+", g.plus_hint);
    x += step;
  }
  Label26->Caption = canvas::tenths_text(caption_int(Label14, 10));
  Label27->Caption = canvas::tenths_text(caption_int(Label12, 10));
  Label32->Caption = canvas::tenths_text(caption_int(Label33, 0));
  Label39->Caption = canvas::tenths_text(caption_int(Label40, 50));

  const TAnchors top_left = akTop | akLeft;
  Panel13 = make_panel(this, 420, 62, 84, 22, canvas::gr_text(217), "Shift+E", top_left);
  Panel12 = make_panel(this, 510, 62, 84, 22, canvas::gr_text(216), "Shift+R", top_left);
  // Of this pair the lit one is the one last used, and a click on it only beeps. Starting with
  // Panel12 lit means it cannot restore anything before Panel13Click has filled restr1 to restr3.
  Panel13->Color = Lg::yeloff;
  Panel12->Color = Lg::yelon;
  Label17 = make_label(this, 420, 96, 48, canvas::heading_text(Unit1::bugangle), top_left);
  Shape17 = new TShape(this);
  Shape17->Parent = this;
  Shape17->Shape = stCircle;
  Shape17->SetBounds(472, 88, 30, 30);
  Shape17->OnMouseDown = method(this, &TForm1::Shape17MouseDown);
  Image23 = new TImage(this);
  Image23->Parent = this;
  // The 16 pixel picture sits centred in the 30 pixel circle, 7 pixels in from each side (479 -
  // 472 = 7). Both open the same panel, so a click beside the picture counts too.
  Image23->SetBounds(479, 95, 16, 16);
  Image23->Cursor = crHandPoint;
  Image23->Hint = "(\\/) O_o (\\/)";
  Image23->ShowHint = true;
  Image23->OnClick = method(this, &TForm1::Image23Click);
  {   // a small cross of arrows: the cursor
    TCanvas* c = Image23->Canvas;
    c->Brush->Color = Lg::formback;
    c->FillRect(TRect(0, 0, 16, 16));
    c->Pen->Color = clBlack;
    c->Pen->Width = 1;
    c->MoveTo(8, 1);
    c->LineTo(8, 16);
    c->MoveTo(1, 8);
    c->LineTo(16, 8);
  }

  Panel3->OnClick = method(this, &TForm1::Panel3Click);
  Panel4->OnClick = method(this, &TForm1::Panel4Click);
  Panel2->OnClick = method(this, &TForm1::Panel2Click);
  Panel36->OnClick = method(this, &TForm1::Panel36Click);
  Panel5->OnClick = method(this, &TForm1::Panel5Click);
  Panel7->OnClick = method(this, &TForm1::Panel7Click);
  Panel10->OnClick = method(this, &TForm1::Panel10Click);
  Panel11->OnClick = method(this, &TForm1::Panel11Click);
  Panel14->OnClick = method(this, &TForm1::Panel14Click);
  Panel8->OnClick = method(this, &TForm1::Panel8Click);
  Panel13->OnClick = method(this, &TForm1::Panel13Click);
  Panel12->OnClick = method(this, &TForm1::Panel12Click);
  PanMinusRot->OnMouseDown = method(this, &TForm1::PanMinusRotMouseDown);
  PanPlusRot->OnMouseDown = method(this, &TForm1::PanPlusRotMouseDown);
  PanMinusSpd->OnMouseDown = method(this, &TForm1::PanMinusSpdMouseDown);
  PanPlusSpd->OnMouseDown = method(this, &TForm1::PanPlusSpdMouseDown);
  PanMinusSpir->OnMouseDown = method(this, &TForm1::PanMinusSpirMouseDown);
  PanPlusSpir->OnMouseDown = method(this, &TForm1::PanPlusSpirMouseDown);
  PanMinusQ->OnMouseDown = method(this, &TForm1::PanMinusQMouseDown);
  PanPlusQ->OnMouseDown = method(this, &TForm1::PanPlusQMouseDown);

  Timer1->OnTimer = method(this, &TForm1::Timer1Timer);
  // Lets the form see keys before the focused control does; without it the shortcuts would depend
  // on where the focus is.
  KeyPreview = true;
  OnKeyDown = method(this, &TForm1::FormKeyDown);
  OnKeyUp = method(this, &TForm1::FormKeyUp);
}

// ---- the engine

// Random drawing's simulated presses act also while a dialog it just closed still holds the
// keyboard: the window takes it back only later.
bool TForm1::holds_keyboard() const { return m_rng_keys || Active(); }

// The engine's own drawing steps all pass through here. The position goes in as picture
// coordinates with their fraction, unlike the mouse-up and mouse-down calls, which multiply a
// whole pixel by the zoom.
void TForm1::draw_at_cursor() { Image1MM(Form1, TShiftState() << ssLeft, Unit1::cx, Unit1::cy); }

void TForm1::Timer1Timer(TObject*) {
  Timer1->Enabled = false;   // a tick never overlaps itself, even when a drawing step pumps messages
  // Each early return has to switch the timer on again, or the engine would stand still until the
  // next accepted key press.
  if (!holds_keyboard()) {
    Unit1::lmx = Unit1::lmy = -10000;
    Timer1->Enabled = true;
    return;
  }
  // The heading before this tick's turn; move_cursor needs it to see whether a turn crossed a
  // spiral boundary.
  const int h0 = Unit1::bugangle;
  // With none of these keys down the tick forgets Space and clears brka, which lets a cursor
  // stopped at an edge move again. A release of Space therefore shows up as space_up only while an
  // arrow is still held.
  if (!held(VK_LEFT) && !held(VK_RIGHT) && !held(VK_SPACE) && !held(VK_UP) && !held(VK_DOWN)) {
    Unit1::oldspace = false;
    Unit1::brka = false;
    Timer1->Enabled = true;
    return;
  }
  const bool newspace = held(VK_SPACE);
  // Comparing with the previous tick gives the moment of press and of release, so holding Space
  // for many ticks yields space_down just once.
  const bool space_down = newspace && !Unit1::oldspace, space_up = !newspace && Unit1::oldspace;
  if (space_down && Unit1::Instr >= kPen && Unit1::Instr <= kFill2) {
    // The undo step has to be written before the first drawing call, so that it holds the picture
    // without the new stroke or fill.
    WriteUndo();
    if (Unit1::Instr > kInvertor) draw_at_cursor();   // the fills fill at the cursor
  }
  const int z = zoom_factor();
  if (Unit1::Instr == kBrush && Unit1::kist && Unit1::ocx != Unit1::cx && Unit1::ocy != Unit1::cy) {
    Unit1::ocx = Unit1::ocy = -1;   // the brush stroke restarts where the cursor now is
    draw_at_cursor();
  }
  // Must come before the drawing call below, so that the new pen stroke does not join on to the
  // end of the last one.
  if (space_down && Unit1::Instr == kPen) Unit1::ocx = Unit1::ocy = -1;
  if (space_up && Unit1::Instr == kPen) draw_at_cursor();
  if (newspace) {
    if (Unit1::Instr == kPen) {
      draw_at_cursor();
    } else if (space_down && ((Unit1::Instr >= kLine && Unit1::Instr <= kTriangle) || Unit1::Instr == kSelection)) {
      // Handlers that take mouse positions expect zoomed coordinates: picture pixel 10 at zoom 4
      // is passed as 40.
      Image1MouseUp(Form1, mbLeft, TShiftState(), canvas::pixel_of_centre(Unit1::cx) * z, canvas::pixel_of_centre(Unit1::cy) * z);
    }
  }
  const int p0 = Unit1::Pushwait;
  bool moved = false;
  // Left and Right come before Up and Down on purpose of the result: with Bug on, a turn changes
  // the heading, and through the spiral perhaps the speed, and the forward step of the same tick
  // already uses both.
  for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
    if (!held(key) || !plain()) continue;
    // With Left and Up held and p0 at 3, Left raises the count to 4 and Up then finds it different
    // from p0 and leaves it.
    if (Unit1::Pushwait == p0) ++Unit1::Pushwait;   // once per tick however many arrows are held
    const bool q_snap = held('Q') || Panel36->Color == Lg::flagon;
    // In tenths of a pixel. It is worked out anew for each arrow, because the turn handled just
    // before may have rewritten Label12.
    const int d = canvas::cursor_step(Unit1::Pushwait, caption_int(Label12, 10), Panel4->Color == Lg::flagon, q_snap,
                                      caption_int(Label40, 50));
    // With Loop off, brka blocks further movement after an edge stop until the engine's keys have
    // all been released.
    if (Panel2->Color == Lg::flagon || (Panel2->Color == Lg::flagoff && !Unit1::brka)) move_cursor(key, d, h0);
    moved = true;
  }
  if (moved) {
    const bool freehand_down = (Unit1::Instr == kBrush && Unit1::kist) || (Unit1::Instr == kInvertor && Unit1::kist2);
    // Drawn before wrapping, so that this segment runs out over the edge. After a wrap the second
    // call draws the matching piece coming in at the far side; swapping the order would lose the
    // first piece.
    if (freehand_down) draw_at_cursor();
    const int w = Unit1::bm ? Unit1::bm->Width : 0;
    const int h = Unit1::bm ? Unit1::bm->Height : 0;
    const bool wrapped = wrap_cursor(w, h);
    if (wrapped && freehand_down) draw_at_cursor();   // the stroke goes on from beyond the far edge
    RepaintImg();
  }
  Unit1::oldspace = newspace;
  Timer1->Enabled = true;
}

// Takes d in tenths of a pixel. With Panel5 off the arrows move along the axes; with it on Up and
// Down go forwards and back along the heading, while Left and Right turn and leave d unused.
void TForm1::move_cursor(int key, int d, int h0) {
  const long double step = d / 10.0L;
  if (Panel5->Color == Lg::flagoff) {
    switch (key) {
      // The coordinate is first put on its pixel centre and then stepped: from 10.3 with d = 10,
      // Left gives 10.5 - 1.0 = 9.5. The other coordinate keeps its fraction.
      case VK_LEFT: Unit1::cx = std::floor(Unit1::cx) + 0.5L - step; break;
      case VK_RIGHT: Unit1::cx = std::floor(Unit1::cx) + 0.5L + step; break;
      case VK_UP: Unit1::cy = std::floor(Unit1::cy) + 0.5L - step; break;
      default: Unit1::cy = std::floor(Unit1::cy) + 0.5L + step; break;
    }
    return;
  }
  if (Panel5->Color != Lg::flagon) return;
  if (key == VK_UP || key == VK_DOWN) {
    // Hundredths of a degree to radians. Heading 0 points to larger x and 9000 to larger y, so
    // with heading 9000 and d = 10 Up adds 1.0 to cy.
    const long double a = Unit1::bugangle / 100.0L * 3.14159265358979323846L / 180.0L;
    const long double sign = key == VK_UP ? 1 : -1;
    Unit1::cy += sign * std::sin(a) * step;
    Unit1::cx += sign * std::cos(a) * step;
    return;
  }
  const int dir = key == VK_LEFT ? -1 : 1;
  const bool q_snap = held('Q') || Panel36->Color == Lg::flagon;
  const canvas::Turn t = canvas::turn_heading(Unit1::bugangle, dir, Unit1::Pushwait, caption_int(Label14, 10), held('E'), q_snap);
  Unit1::bugangle = t.heading;
  if (t.snap) {
    Unit1::cx = std::floor(Unit1::cx) + 0.5L;
    Unit1::cy = std::floor(Unit1::cy) + 0.5L;
  }
  const int q = caption_int(Label33, 0);
  // The spiral changes the speed only while the cursor is also travelling. The new value goes into
  // Label12 itself, so it stays in force after the keys are released.
  if ((held(VK_UP) || held(VK_DOWN)) && q != 0) {
    const int s = canvas::spiral_speed(caption_int(Label12, 10), q, h0, Unit1::bugangle);
    Label12->Caption = IntToStr(s);
    Label27->Caption = canvas::tenths_text(s);
  }
  // Wrapping has to wait until spiral_speed has compared the headings. Left from 50 by 100 gives
  // -50, which still counts as the same arc as 50; wrapped first, it would be 35950 and change the
  // speed.
  Unit1::bugangle = canvas::wrap_turn(Unit1::bugangle, dir);
  Label17->Caption = canvas::heading_text(Unit1::bugangle);
}

// With Loop on the cursor comes back in at the far side and the previous stroke point becomes
// the start of the segment just drawn, moved by one picture size, so that the next drawing step
// continues the stroke from beyond the opposite edge. With Loop off it stops at the edge.
bool TForm1::wrap_cursor(int W, int H) {
  const bool loop_on = Panel2->Color == Lg::flagon, loop_off = Panel2->Color == Lg::flagoff;
  bool wrapped = false;
  // Puts one coordinate and its previous stroke point on the same spot, so that no line is drawn
  // along that axis, and sets brka to hold the cursor there.
  auto stop = [](long double& c, long double& o, long double at) {
    c = at;
    o = c;
    Unit1::oldtbi = nullptr;
    Unit1::brka = true;
  };
  // For a width of 100, a segment from 99.5 to 100.5 becomes one from -0.5 to 0.5: the previous
  // point ends up just outside the left edge and the cursor just inside it.
  if (loop_on && Unit1::cx >= W) {
    Unit1::ocx = Unit1::lkcx;
    Unit1::ocy = Unit1::lkcy;
    // Without a picture the size is 0, and subtracting 0 would keep these loops running for ever.
    if (W > 0) {
      while (Unit1::ocx >= 0) Unit1::ocx -= W;
      while (Unit1::cx >= W) Unit1::cx -= W;
    }
    wrapped = true;
  }
  // The centre of the last pixel column: 99.5 for a width of 100.
  if (loop_off && Unit1::cx >= W) stop(Unit1::cx, Unit1::ocx, W - 0.5L);
  if (loop_on && Unit1::cx < 0) {
    if (!wrapped) Unit1::ocx = Unit1::lkcx, Unit1::ocy = Unit1::lkcy;
    if (W > 0) {
      while (Unit1::ocx < W) Unit1::ocx += W;
      while (Unit1::cx < 0) Unit1::cx += W;
    }
    wrapped = true;
  }
  if (loop_off && Unit1::cx < 0) stop(Unit1::cx, Unit1::ocx, 0.5L);
  if (loop_on && Unit1::cy < 0) {
    // At a corner the x axis may have wrapped already and shifted ocx. Copying the point again
    // would undo that shift, so it is copied once per call.
    if (!wrapped) Unit1::ocx = Unit1::lkcx, Unit1::ocy = Unit1::lkcy;
    if (H > 0) {
      while (Unit1::ocy < H) Unit1::ocy += H;
      while (Unit1::cy < 0) Unit1::cy += H;
    }
    wrapped = true;
  }
  if (loop_off && Unit1::cy < 0) stop(Unit1::cy, Unit1::ocy, 0.5L);
  if (loop_on && Unit1::cy >= H) {
    if (!wrapped) Unit1::ocx = Unit1::lkcx, Unit1::ocy = Unit1::lkcy;
    if (H > 0) {
      while (Unit1::ocy >= 0) Unit1::ocy -= H;
      while (Unit1::cy >= H) Unit1::cy -= H;
    }
    wrapped = true;
  }
  if (loop_off && Unit1::cy >= H) stop(Unit1::cy, Unit1::ocy, H - 0.5L);
  return wrapped;
}

// ---- keys

void TForm1::FormKeyDown(TObject* Sender, WORD& Key, TShiftState) {
  if (!holds_keyboard() || Unit1::lockd) return;
  Timer1->Enabled = true;
  Unit1::ld = false;
  // Read from the live keyboard, whereas FormKeyUp uses the shift state that came with its event.
  const bool ctrl = held(VK_CONTROL), shift = held(VK_SHIFT);
  const TShiftState left = TShiftState() << ssLeft;
  if (Key == 'R') RepaintImg();
  if (Key == '0') {
    PanelMClick(Sender);
    return;
  }
  if (ctrl && (Key == VK_OEM_MINUS || Key == VK_SUBTRACT)) ZoomMinusMouseDown(Sender, mbLeft, left, 0, 0);
  if (ctrl && (Key == VK_OEM_PLUS || Key == VK_ADD)) ZoomPlusMouseDown(Sender, mbLeft, left, 0, 0);
  if (ctrl && shift) {
    if (Key == VK_UP) PanPlusMouseDown(Sender, mbLeft, left, 0, 0);
    if (Key == VK_DOWN) PanMinusMouseDown(Sender, mbLeft, left, 0, 0);
    // Key shortcuts share the buttons' mouse handlers, so limits and repainting are the same for
    // both. A speed of 20 goes to 30, or to 21 with Alt.
    if (Key == VK_RIGHT) PanPlusSpdMouseDown(Sender, mbLeft, alt_fine(), 0, 0);
    if (Key == VK_LEFT) PanMinusSpdMouseDown(Sender, mbLeft, alt_fine(), 0, 0);
  }
  if (shift && !ctrl) {
    if (Key == 'R') Panel12Click(Sender);
    if (Key == 'E') Panel13Click(Sender);
    if (Key == VK_UP) PanPlusSpirMouseDown(Sender, mbLeft, alt_fine(), 0, 0);
    if (Key == VK_DOWN) PanMinusSpirMouseDown(Sender, mbLeft, alt_fine(), 0, 0);
    if (Key == VK_RIGHT) PanPlusRotMouseDown(Sender, mbLeft, alt_fine(), 0, 0);
    if (Key == VK_LEFT) PanMinusRotMouseDown(Sender, mbLeft, alt_fine(), 0, 0);
  }
  if (ctrl && !shift && Key == VK_LEFT) PanColExchangeClick(Sender);
}

void TForm1::FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift) {
  if (!holds_keyboard() || Unit1::lockd) return;
  if (Key == 'R') RepaintImg();
  // Letting go of one of two held arrows keeps the count, so movement runs on without a new first
  // step and pause.
  if (!held(VK_LEFT) && !held(VK_RIGHT) && !held(VK_UP) && !held(VK_DOWN)) Unit1::Pushwait = 0;
  const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift), alt = Shift.Contains(ssAlt);
  if (Key == VK_UP && ctrl && !shift && !alt) N19Click(Sender);
  if (shift && !ctrl) {
    // Switches act on release because key-down events repeat while a key is held and would flip
    // them back and forth.
    switch (Key) {
      case 'C': Panel3Click(Sender); break;
      case 'S': Panel4Click(Sender); break;
      case 'B': Panel5Click(Sender); break;
      case 'M': Panel8Click(Sender); break;
      case 'X': Panel7Click(Sender); break;
      case 'G': Panel14Click(Sender); break;
      case 'F': Panel10Click(Sender); break;
      case 'V': Panel11Click(Sender); break;
      case 'Z': Panel2Click(Sender); break;
      case 'Q': PanPlusQMouseDown(Sender, mbLeft, alt_fine(), 0, 0); break;
      case 'A': PanMinusQMouseDown(Sender, mbLeft, alt_fine(), 0, 0); break;
      default: break;
    }
  }
  if (Key == 'Q' && ctrl && shift) Panel36Click(Sender);
  if (Key != VK_SPACE) return;
  if (Unit1::Instr == kBrush || Unit1::Instr == kInvertor) {
    // Each release of Space toggles the brush or invertor between up and down, so the arrows go on
    // drawing after Space is let go. On the way down the previous point is set to the cursor,
    // which is where the stroke starts.
    bool& down = Unit1::Instr == kBrush ? Unit1::kist : Unit1::kist2;
    down = !down;
    if (down) {
      Unit1::ocx = Unit1::cx;
      Unit1::ocy = Unit1::cy;
    }
    DrawIconTextToTool();
    DrawBrushCross();
  } else if (Unit1::Instr == kText) {
    const int z = zoom_factor();
    Image1MouseDown(Form1, mbLeft, TShiftState() << ssLeft, canvas::pixel_of_centre(Unit1::cx) * z,
                    canvas::pixel_of_centre(Unit1::cy) * z);
  } else if (Unit1::Instr == kPen) {
    RepaintImg();
  }
}

// ---- switches

void TForm1::Panel3Click(TObject*) {
  flip(Panel3);
  Timer1->Enabled = Panel3->Color == Lg::flagon;
  RepaintImg();
}
void TForm1::Panel4Click(TObject*) { flip(Panel4); }
void TForm1::Panel2Click(TObject*) { flip(Panel2); }
void TForm1::Panel36Click(TObject*) { flip(Panel36); }
void TForm1::Panel5Click(TObject*) { flip_cursor_mark(*this, Panel5); }
void TForm1::Panel7Click(TObject*) { flip_cursor_mark(*this, Panel7); }
void TForm1::Panel10Click(TObject*) { flip_cursor_mark(*this, Panel10); }
void TForm1::Panel11Click(TObject*) { flip_cursor_mark(*this, Panel11); }
void TForm1::Panel14Click(TObject*) {
  flip(Panel14);
  RepaintImg();
}
void TForm1::Panel8Click(TObject*) {
  flip(Panel8);
  // Win32 keeps a count of show and hide calls; since flip alternates between the two, the count
  // stays balanced.
  ShowCursor(Panel8->Color == Lg::flagon);
}

// ---- steppers

void TForm1::show_setting(TLabel* value, TLabel* shown, int v) {
  value->Caption = IntToStr(v);
  shown->Caption = canvas::tenths_text(v);
}

// Expects v already stepped and only limits it: rotation 1 stepped down to 0 is stored as 1 again.
// The engine reads the stored label on its next tick.
void TForm1::step_setting(TLabel* value, TLabel* shown, int v, int lo, int hi, bool repaint) {
  show_setting(value, shown, std::clamp(v, lo, hi));
  if (!repaint) return;
  Unit1::repfull = true;
  RepaintImg();
}

void TForm1::PanMinusRotMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  step_setting(Label14, Label26, canvas::step_down(caption_int(Label14, 10), Shift.Contains(ssAlt)), 1, 3590, true);
}
void TForm1::PanPlusRotMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  step_setting(Label14, Label26, canvas::step_up(caption_int(Label14, 10), Shift.Contains(ssAlt)), 1, 3590, true);
}
void TForm1::PanMinusSpdMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  step_setting(Label12, Label27, canvas::step_down(caption_int(Label12, 10), Shift.Contains(ssAlt)), 1, 10000, true);
}
void TForm1::PanPlusSpdMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  step_setting(Label12, Label27, canvas::step_up(caption_int(Label12, 10), Shift.Contains(ssAlt)), 1, 10000, true);
}
void TForm1::PanMinusSpirMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  // The spiral may be negative, so it uses its own even step; step_down would shrink to steps of 1
  // at 10 and below.
  step_setting(Label33, Label32, caption_int(Label33, 0) - canvas::spiral_step(Shift.Contains(ssAlt)), -3600, 3600,
               true);
}
void TForm1::PanPlusSpirMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  step_setting(Label33, Label32, caption_int(Label33, 0) + canvas::spiral_step(Shift.Contains(ssAlt)), -3600, 3600,
               true);
}
void TForm1::PanMinusQMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  step_setting(Label40, Label39, canvas::step_down(caption_int(Label40, 50), Shift.Contains(ssAlt)), 1, 10000, false);
}
void TForm1::PanPlusQMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  step_setting(Label40, Label39, canvas::step_up(caption_int(Label40, 50), Shift.Contains(ssAlt)), 1, 10000, true);
}

// ---- spiral preset and return

void TForm1::Panel13Click(TObject* Sender) {
  // A second click must not get through, or it would save the preset's own values over the user's.
  if (Panel13->Color == Lg::yelon) {
    Beep();
    return;
  }
  Panel13->Color = Lg::yelon;
  Panel12->Color = Lg::yeloff;
  // Ten is added because the restore ends in a minus step. Rotation and speed are at least 1, so
  // the sum is at least 11 and step_down takes off exactly 10: 5 is saved as 15 and comes back as
  // 5.
  Unit1::restr1 = IntToStr(caption_int(Label14, 10) + 10);
  Unit1::restr2 = IntToStr(caption_int(Label12, 10) + 10);
  Unit1::restr3 = IntToStr(caption_int(Label33, 0) + 10);
  // One ordinary minus step each leaves rotation 10.0, speed 5.0 and spiral -0.1.
  Label14->Caption = "110";
  Label12->Caption = "60";
  Label33->Caption = "9";
  PanMinusRotMouseDown(Sender, mbLeft, TShiftState(), 0, 0);
  PanMinusSpdMouseDown(Sender, mbLeft, TShiftState(), 0, 0);
  PanMinusSpirMouseDown(Sender, mbLeft, TShiftState(), 0, 0);
}

void TForm1::Panel12Click(TObject* Sender) {
  if (Panel12->Color == Lg::yelon) {
    Beep();
    return;
  }
  Panel12->Color = Lg::yelon;
  Panel13->Color = Lg::yeloff;
  // Changes made to these three settings since the preset was chosen are overwritten.
  Label14->Caption = Unit1::restr1;
  Label12->Caption = Unit1::restr2;
  Label33->Caption = Unit1::restr3;
  // The minus steppers take the added 10 off again.
  PanMinusRotMouseDown(Sender, mbLeft, TShiftState(), 0, 0);
  PanMinusSpdMouseDown(Sender, mbLeft, TShiftState(), 0, 0);
  PanMinusSpirMouseDown(Sender, mbLeft, TShiftState(), 0, 0);
}

// ---- the enlarged cursor panel

void TForm1::Shape17MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Image23Click(Image23); }

void TForm1::Image23Click(TObject*) {
  // The copy has to come first, since ShowModal returns only once the panel is closed.
  Form24->CopyFromForm1();
  Form24->ShowModal();
}
