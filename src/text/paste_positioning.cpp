// TForm11 in positioning: the view, anchors, cursor moves, toggles, loupe and the result.
#include <algorithm>

#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "canvas/form1.h"
#include "platform/edits.h"
#include "text/form11.h"
#include "ui/form13.h"
#include "text/paste_position.h"
#include "text/paste_view.h"
#include "text/unit11.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
AnsiString text_of(int id) {
  AnsiString s;
  Lg::GR(id, s);
  return s;
}
constexpr TColor kChosenAnchor = RGB(255, 160, 120);

text::PositionRange range_of(const TScrollBar* bar) { return text::PositionRange{bar->Min, bar->Max}; }

int bitmap_width(const TBitmap* b) { return b ? int(b->Width) : 0; }
int bitmap_height(const TBitmap* b) { return b ? int(b->Height) : 0; }
}  // namespace

// The panel's colour is the only record of the toggle, so recolouring the panel switches Loop
// itself.
bool TForm11::loop_on() const { return TColor(Panel29->Color) == Lg::flagon; }
bool TForm11::sliding_on() const { return TColor(Panel30->Color) == Lg::flagon; }

bool TForm11::IsPushed(int Key) { return (GetAsyncKeyState(Key) & 0x8000) != 0; }

// Image1 shows the composed view, while buf keeps a second copy that the loupe and each later
// composition are given. The ranges are set before the positions, so that x and y are not held to
// the previous picture's range.
void TForm11::prepare_positioning(const TBitmap* shown, int x, int y) {
  buf->Picture->Bitmap->Assign(shown);
  Image1->Picture->Bitmap->Assign(shown);
  const int w = bitmap_width(shown), h = bitmap_height(shown);
  Image1->Width = w;
  Image1->Height = h;
  // The callers switch "Loop" on, so the ranges are the picture's, minimum included.
  ScrollBarH->SetParams(0, 0, w - 1);
  ScrollBarV->SetParams(0, 0, h - 1);
  Image1->Left = int(Panel4->Width) / 2;
  Image1->Top = int(Panel4->Height) / 2;
  ScrollBarH->Position = x;
  ScrollBarV->Position = y;
}

// Redraws for both axes whatever the sender, since it reads both bars; anchor, sliding and key
// handlers call it directly for a refresh.
void TForm11::ScrollBarHChange(TObject* Sender) {
  const int x = ScrollBarH->Position, y = ScrollBarV->Position;
  // While R is held the label counts back from the maximum: at 30 of 99 it shows X:69. FormKeyDown
  // and FormKeyUp call this method for R so that the label switches over.
  if (IsPushed('R'))
    Label4->Caption = "X:" + IntToStr(ScrollBarH->Max - x) + " Y:" + IntToStr(ScrollBarV->Max - y);
  else
    Label4->Caption = "X:" + IntToStr(x) + " Y:" + IntToStr(y);
  if (sliding_on()) {
    // Moves the picture against the cursor, which keeps the cursor's pixel at the panel's centre:
    // a panel 400 wide and x = 30 give Left 170.
    Image1->Left = int(Panel4->Width) / 2 - x;
    Image1->Top = int(Panel4->Height) / 2 - y;
  }
  const text::ViewOverlay overlay{Unit11::r, Unit11::horisanchor, Unit11::vertanchor, Unit11::pastemode,
                                  Unit11::cltrans, Unit11::RFC};
  text::compose_view(*Image1->Picture->Bitmap, *buf->Picture->Bitmap, overlay, x, y);
  Image1->Repaint();
  RepaintZoom();
  // Pending input is handled inside this call, so another change may run nested here; x and y can
  // be out of date afterwards.
  if (Application) Application->ProcessMessages();
}

void TForm11::RepaintZoom() {
  Unit11::cx = ScrollBarH->Position;
  Unit11::cy = ScrollBarV->Position;
  text::draw_loupe(*Image5->Picture->Bitmap, *buf->Picture->Bitmap, Unit11::cx, Unit11::cy);
  TCanvas* c = Image5->Canvas;
  c->Pen->Color = clBlack;
  c->Pen->Width = 1;
  c->Brush->Style = bsClear;
  Image5->Repaint();
}

void TForm11::ResetPanels() {
  for (int i = 0; i < 9; ++i) {
    const text::Anchor a = text::anchor_of_key(i);
    const bool chosen = a.column == Unit11::horisanchor && a.row == Unit11::vertanchor;
    anchor_panel(i)->Color = chosen ? kChosenAnchor : Lg::formback;
  }
}

// The pair is stored first because both calls below read it back from Unit11.
void TForm11::set_anchor(int column, int row) {
  Unit11::horisanchor = column;
  Unit11::vertanchor = row;
  ResetPanels();
  ScrollBarHChange(this);
}

// The panel is found by Sender, so one handler can serve all nine: index 5 gives column 2, row 1.
void TForm11::Panel20MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  for (int i = 0; i < 9; ++i) {
    if (Sender != anchor_panel(i)) continue;
    const text::Anchor a = text::anchor_of_key(i);
    set_anchor(a.column, a.row);
    return;
  }
}

void TForm11::Panel29Click(TObject* Sender) {
  Panel29->Color = loop_on() ? Lg::flagoff : Lg::flagon;
  const int w = Image1->Width, h = Image1->Height;
  // loop_on() now gives the new state, as the colour has just been flipped. For a picture 100 wide
  // and a bitmap 20 wide the range is 0..99 with Loop and -20..120 without; with no bitmap,
  // switching Loop off leaves the ranges as they were.
  if (loop_on()) {
    ScrollBarH->SetParams(ScrollBarH->Position, 0, w - 1);
    ScrollBarV->SetParams(ScrollBarV->Position, 0, h - 1);
  } else if (Unit11::r && !Unit11::r->Empty()) {
    const text::PositionRange rx = text::cursor_range(false, w, Unit11::r->Width);
    const text::PositionRange ry = text::cursor_range(false, h, Unit11::r->Height);
    ScrollBarH->SetParams(ScrollBarH->Position, rx.min, rx.max);
    ScrollBarV->SetParams(ScrollBarV->Position, ry.min, ry.max);
  }
}

void TForm11::Panel30Click(TObject* Sender) {
  Panel30->Color = sliding_on() ? Lg::flagoff : Lg::flagon;
  ScrollBarHChange(Sender);
}

// Draws within the bars' current ranges, so with Loop off the cursor may land beyond the picture's
// edges.
void TForm11::Panel31Click(TObject* Sender) {
  const auto below = [](int n) { return Random(n); };
  ScrollBarH->Position = text::random_position(range_of(ScrollBarH), below);
  ScrollBarV->Position = text::random_position(range_of(ScrollBarV), below);
}

void TForm11::goto1Click(TObject* Sender) {
  if (!Form1->InputNumbers(ScrollBarH->Position, ScrollBarV->Position, text_of(82), text_of(83), text_of(84),
                           "X =", "Y ="))
    return;
  try {   // an error while reading a number skips the rest
    // Typed values are cut to the range, 150 becoming 99 in 0..99. If only the second number
    // fails, X has already moved.
    ScrollBarH->Position = text::clamp_position(Form13->SpinEdit1->Value, range_of(ScrollBarH));
    ScrollBarV->Position = text::clamp_position(Form13->SpinEdit2->Value, range_of(ScrollBarV));
  } catch (const Exception&) {
  }
}

void TForm11::Image23Click(TObject* Sender) { goto1Click(Sender); }

// Image1 is sized to the picture, so the mouse coordinates serve directly as picture pixels.
void TForm11::Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  ScrollBarH->Position = X;
  ScrollBarV->Position = Y;
}

void TForm11::FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift) {
  // Recorded even in edit mode, because FormKeyUp acts on Escape and Enter only when their press
  // was seen here, not in a window closed just before.
  m_keys_down.down(Key);
  // Ctrl+Enter is told from Enter when Enter goes down: Ctrl may be let go a moment before it.
  if (Key == VK_RETURN && !platform::key_down_repeats()) m_ctrl_with_enter = Shift.Contains(ssCtrl);
  if (Unit11::EditMode) {
    if (Key == VK_RETURN && Shift.Contains(ssCtrl)) Key = 0;   // confirms at key-up; the edit gets no line
    return;
  }
  if (Key == 'R') ScrollBarHChange(Sender);
  // Z and S are anchor keys too, and with Shift they toggle Loop and sliding in FormKeyUp; the
  // anchor must stay put then. Of several anchor keys held, the last in table order wins.
  if (!Shift.Contains(ssShift)) {
    int chosen = -1;
    for (int i = 0; i < 9; ++i)
      if (IsPushed(text::kAnchorKeys[i])) chosen = i;
    if (chosen >= 0) set_anchor(text::anchor_of_key(chosen).column, text::anchor_of_key(chosen).row);
  }
  const bool loop = loop_on();
  struct Arrow { WORD vk; TScrollBar* bar; int dir; };
  const Arrow arrows[4] = {{VK_LEFT, ScrollBarH, -1}, {VK_RIGHT, ScrollBarH, +1},
                           {VK_UP, ScrollBarV, -1}, {VK_DOWN, ScrollBarV, +1}};
  // Polling all four keys lets two held arrows move diagonally. Each one raises the shared step,
  // so from rest Left moves by 1 and Down, handled after it, by 2. With Loop and a maximum of 99,
  // a step of 5 left from 2 gives 97.
  for (const Arrow& a : arrows) {
    if (!IsPushed(a.vk)) continue;
    Unit11::st = text::next_arrow_step(Unit11::st);
    a.bar->Position = text::arrow_move(a.bar->Position, Unit11::st, a.dir, range_of(a.bar), loop);
  }
}

void TForm11::FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift) {
  // Releasing any key starts the acceleration over, even while an arrow is still held.
  Unit11::st = 0;
  const bool went_down_here = m_keys_down.up(Key);
  if (Key == VK_ESCAPE && went_down_here) {
    Panel1Click(Sender);
    return;
  }
  // In edit mode Ctrl+Enter does what plain Enter does outside it; plain Enter while editing gets
  // no action here and stays with the edit.
  if (Key == VK_RETURN && m_ctrl_with_enter && went_down_here) {
    if (Unit11::EditMode) Panel2Click(Sender);
    else Panel3Click(Sender);
    return;
  }
  if (Unit11::EditMode) return;
  const bool shift = Shift.Contains(ssShift);
  if (shift && Key == 'Z') Panel29Click(Sender);
  if (!shift && Key == 'R') ScrollBarHChange(Sender);
  if (shift && Key == 'R') Panel31Click(Sender);
  if (shift && Key == 'S') Panel30Click(Sender);
  if (Key == VK_RETURN && !m_ctrl_with_enter && went_down_here) Panel2Click(Sender);
}

// Turns the cursor position into the bitmap's top left corner in picx and picy. At cursor 50 with
// a bitmap 20 wide, anchor column 1 gives 40 and column 0, the last pixel column, gives 31.
void TForm11::place_result() {
  const TBitmap* placed = Unit11::pastemode != 0 ? Unit11::r : Unit11::abmp;
  // Without a bitmap there is no anchor point to take off.
  const int ox = placed ? text::anchor_offset(placed->Width, Unit11::horisanchor) : 0;
  const int oy = placed ? text::anchor_offset(placed->Height, Unit11::vertanchor) : 0;
  Unit11::picx = ScrollBarH->Position - ox;
  Unit11::picy = ScrollBarV->Position - oy;
}

// Escape ends here too; picx and picy are left untouched.
void TForm11::Panel1Click(TObject* Sender) { ModalResult = mrCancel; }
