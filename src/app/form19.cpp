// TForm19: the crash window and its three ways out.
#include "app/form19.h"

#include "app/form4.h"
#include "app/restart.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"

namespace Unit19 {
platform::LateForm<TForm19> Form19;
std::uint16_t lp = 0;
// Read when the window is built and again on each tick of Timer1, so a changed value moves the
// picture at the next tick.
int curx = 8;
}  // namespace Unit19

namespace {
constexpr WORD kEnter = 13, kEscape = 27, kSpace = 32;

// The form is both owner and parent, so it frees the panel. The caption stays empty here; the
// constructor fills in only the one for Panel5.
TPanel* make_button(TForm19* f, int left, int top, int width) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->SetBounds(left, top, width, 25);
  return p;
}

// Saving on the way out must not stop the way out.
template <class F>
void ignoring_errors(F&& fn) {
  try {
    fn();
  } catch (...) {
  }
}

// The picture that rises into the frame: a beetle on its back, legs in the air, on white.
void draw_bug(TImage* image) {
  TBitmap* b = image->Picture->Bitmap;
  b->SetSize(105, 105);
  TCanvas* c = b->Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = clWhite;
  c->FillRect(TRect(0, 0, 105, 105));
  const TColor ink = RGB(40, 44, 56), shell = RGB(200, 50, 40), belly = RGB(120, 70, 50);
  c->Pen->Color = ink;
  c->Pen->Width = 3;
  // Each leg is two strokes: for x = 30 from (30, 52) to (22, 30), then to (28, 20).
  for (const int x : {30, 52, 74}) {   // legs waving up from the belly
    c->MoveTo(x, 52);
    c->LineTo(x - 8, 30);
    c->LineTo(x - 2, 20);
  }
  c->MoveTo(88, 66);   // antennae
  c->LineTo(100, 50);
  c->MoveTo(88, 72);
  c->LineTo(102, 74);
  c->Pen->Width = 2;
  c->Brush->Color = shell;
  // Painted after the legs and antennae, because the filled ellipses hide where those start: at x
  // = 30 the belly's upper edge lies near y = 49, above the leg's start at 52.
  c->Ellipse(10, 54, 92, 96);   // the shell underneath
  c->Brush->Color = belly;
  c->Ellipse(16, 46, 86, 78);   // the belly on top
  c->Brush->Color = ink;
  c->Ellipse(78, 58, 96, 78);   // the head
  c->Pen->Color = clWhite;
  for (const int x : {82, 88}) {   // crossed-out eyes
    c->MoveTo(x, 62);
    c->LineTo(x + 4, 66);
    c->MoveTo(x + 4, 62);
    c->LineTo(x, 66);
  }
  c->Pen->Width = 1;
  image->Repaint();
}

void save_session_and_settings_then_terminate() {
  // Guarded apart from the settings, so a session that fails to save does not keep them from being
  // written.
  ignoring_errors([] { Form1->SaveSession(); });
  ignoring_errors([] {
    Form4->SaveMlnIni();
    Application->Terminate();
  });
}
}  // namespace

TForm19::TForm19(TComponent* AOwner) : TForm(AOwner) {
  ClientWidth = 632;
  ClientHeight = 197;
  BorderStyle = bsSingle;
  BorderIcons = TBorderIcons();
  Position = poScreenCenter;
  // The form gets the keys before the focused control, so Enter, Escape and Space act even while
  // the cursor is in Edit1.
  KeyPreview = true;
  Label1 = new TLabel(this);
  Label1->Parent = this;
  Label1->SetBounds(128, 8, 496, 24);
  Label1->Font->Color = RGB(255, 0, 0);
  Label1->Font->Style = TFontStyles() << fsBold;
  Label1->Font->Size = 14;
  Panel1 = new TPanel(this);
  Panel1->Parent = this;
  Panel1->SetBounds(8, 8, 113, 113);
  Panel1->Color = RGB(255, 255, 255);
  Panel1->BevelOuter = bvNone;
  Image1 = new TImage(this);
  Image1->Parent = Panel1;
  // Starts below the visible part of Panel1, which is 113 high. Timer1 lifts it 2 pixels a tick,
  // so from 120 to 0 takes 60 ticks, about 3 seconds at 50 ms.
  Image1->SetBounds(Unit19::curx, 120, 105, 105);
  draw_bug(Image1);
  RichEdit1 = new TRichEdit(this);
  RichEdit1->Parent = this;
  RichEdit1->SetBounds(128, 36, 496, 88);
  RichEdit1->ReadOnly = true;
  Edit1 = new TEdit(this);
  Edit1->Parent = this;
  Edit1->SetBounds(8, 130, 81, 21);
  Panel5 = make_button(this, 92, 128, 29);
  Panel5->Caption = ">>";
  Panel4 = make_button(this, 128, 164, 160);
  Panel2 = make_button(this, 296, 164, 160);
  Panel3 = make_button(this, 464, 164, 160);
  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  Timer1->Interval = 50;
  Timer1->OnTimer = platform::method(this, &TForm19::Timer1Timer);
  Panel2->OnClick = platform::method(this, &TForm19::Panel2Click);
  Panel3->OnClick = platform::method(this, &TForm19::Panel3Click);
  Panel4->OnClick = platform::method(this, &TForm19::Panel4Click);
  Panel5->OnClick = platform::method(this, &TForm19::Panel5Click);
  OnKeyDown = platform::method(this, &TForm19::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm19::FormKeyUp);
}

void TForm19::Timer1Timer(TObject*) {
  // Random(2) gives 0 or 1, so with curx = 8 the left edge jumps between 6 and 8. The trembling
  // goes on after the rise has ended at 0.
  Image1->Left = Unit19::curx - 2 + 2 * Random(2);
  if (Image1->Top > 0) Image1->Top = Image1->Top - 2;
}

// A second key replaces the first: with Enter down, then Space, releasing Enter does nothing and
// releasing Space acts.
void TForm19::FormKeyDown(TObject*, WORD& Key, TShiftState) { Unit19::lp = Key; }

void TForm19::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // Only a key that went down here acts: one held when the error struck does not.
  if (Key != Unit19::lp) return;
  // Cleared before the action, so another release without a new press is ignored.
  Unit19::lp = 0;
  if (Key == kEnter) Panel2Click(this);
  else if (Key == kEscape) Panel3Click(this);
  else if (Key == kSpace) Panel4Click(this);
}

void TForm19::Panel2Click(TObject*) {
  save_session_and_settings_then_terminate();
  // Started only after the saving, so that the new copy finds the session already written. A
  // failed start is swallowed and the program still ends.
  ignoring_errors([] { app::start_own_program_restoring(); });
  Application->Terminate();
}

void TForm19::Panel3Click(TObject*) { save_session_and_settings_then_terminate(); }

void TForm19::Panel4Click(TObject*) {
  // Lifts the lock in Unit1 before going on; Panel5Click leaves it as it is.
  Unit1::lockd = false;
  Timer1->Enabled = false;
  ModalResult = mrOk;
}

void TForm19::Panel5Click(TObject*) {
  Timer1->Enabled = false;
  // A nonzero ModalResult ends the modal loop only once this handler has returned, so Timer3 is
  // already running when the window closes.
  ModalResult = mrOk;
  Form1->Timer3->Enabled = true;
}
