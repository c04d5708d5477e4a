// TForm24: the enlarged cursor panel. Every control calls the main window's handler of the same
// name, lets the window catch up, then copies the main window's state back.
#include "canvas/cursor/form24.h"

#include "canvas/form1.h"
#include "canvas/controls/shell_icons.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit24 {
platform::LateForm<TForm24> Form24;
// Zero stands for no pending key. FormKeyDown sets it, and FormKeyUp puts it back to zero at each
// release, whichever key was released.
WORD lk = 0;
}

namespace {
TPanel* make_button(TForm24* f, int left, int top, int w, int h, const AnsiString& caption) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->SetBounds(left, top, w, h);
  p->Caption = caption;
  p->Cursor = crHandPoint;
  return p;
}

// A negative text_id leaves the caption empty. It is used for the labels that show a value, whose
// text comes from CopyFromForm1.
TLabel* make_label(TForm24* f, int left, int top, int text_id) {
  auto* l = new TLabel(f);
  l->Parent = f;
  l->Left = left;
  l->Top = top;
  if (text_id >= 0) l->Caption = ui::gr_text(text_id);
  return l;
}

// The main window's switch handler behind each switch of the panel.
struct SwitchPair {
  // Pointers to members are resolved when a click or a copy happens, so this table can be a
  // compile-time constant although neither window exists yet.
  TPanel* TForm24::*mine;
  TPanel* TForm1::*main;
  void (TForm1::*click)(TObject*);
};
// Both the click wiring in the constructor and the colour copy in CopyFromForm1 walk this table. A
// switch added here must have its panel created before the wiring loop, or that loop writes
// OnClick through a null pointer.
constexpr SwitchPair kSwitches[] = {
    {&TForm24::Panel3, &TForm1::Panel3, &TForm1::Panel3Click},
    {&TForm24::Panel4, &TForm1::Panel4, &TForm1::Panel4Click},
    {&TForm24::Panel7, &TForm1::Panel7, &TForm1::Panel7Click},
    {&TForm24::Panel5, &TForm1::Panel5, &TForm1::Panel5Click},
    {&TForm24::Panel2, &TForm1::Panel2, &TForm1::Panel2Click},
    {&TForm24::Panel8, &TForm1::Panel8, &TForm1::Panel8Click},
    {&TForm24::Panel10, &TForm1::Panel10, &TForm1::Panel10Click},
    {&TForm24::Panel11, &TForm1::Panel11, &TForm1::Panel11Click},
    {&TForm24::Panel36, &TForm1::Panel36, &TForm1::Panel36Click},
    {&TForm24::Panel13, &TForm1::Panel13, &TForm1::Panel13Click},
    {&TForm24::Panel12, &TForm1::Panel12, &TForm1::Panel12Click},
};

using Stepper = void (TForm1::*)(TObject*, TMouseButton, TShiftState, int, int);
// No main-window panel is kept here, because a stepper has no on or off colour to mirror; its
// effect shows in a value caption.
struct StepperPair {
  TPanel* TForm24::*mine;
  Stepper step;
};
constexpr StepperPair kSteppers[] = {
    {&TForm24::PanMinusRot, &TForm1::PanMinusRotMouseDown}, {&TForm24::PanPlusRot, &TForm1::PanPlusRotMouseDown},
    {&TForm24::PanMinusSpd, &TForm1::PanMinusSpdMouseDown}, {&TForm24::PanPlusSpd, &TForm1::PanPlusSpdMouseDown},
    {&TForm24::PanMinusQ, &TForm1::PanMinusQMouseDown},     {&TForm24::PanPlusQ, &TForm1::PanPlusQMouseDown},
    {&TForm24::PanMinusSpir, &TForm1::PanMinusSpirMouseDown}, {&TForm24::PanPlusSpir, &TForm1::PanPlusSpirMouseDown},
};
}  // namespace

// Controls are created first and wired last, since the loops at the end dereference the panel
// members. The main window's state is not copied here: colours and value captions stay at their
// defaults until CopyFromForm1 runs.
TForm24::TForm24(TComponent* AOwner) : TForm(AOwner) {
  Caption = "(\\/) O_o (\\/)";
  BorderStyle = bsSingle;
  BorderIcons = TBorderIcons();   // closed by its ring, Enter or Escape: a dialog with a bare title
  Position = poScreenCenter;
  ClientWidth = 450;
  ClientHeight = 266;

  // Two rows of switches with their names under them.
  struct Place {
    // The addresses of the members are stored, not their values, because the loops below create
    // the controls and write the pointers through them.
    TPanel** panel;
    TLabel** name;
    int text_id;
  };
  const Place row1[] = {{&Panel3, &Label7, 27}, {&Panel4, &Label8, 29}, {&Panel5, &Label11, 33},
                        {&Panel2, &Label25, 65}, {&Panel7, &Label28, 187}, {&Panel8, &Label29, 202}};
  const Place row2[] = {{&Panel10, &Label30, 211}, {&Panel11, &Label31, 212}, {&Panel13, &Label35, 217},
                        {&Panel12, &Label34, 216}};
  // Six switches at a pitch of 56 start at 8, 64, 120, 176, 232 and 288. The last one ends at 336,
  // clear of the ring that begins at 356.
  int x = 8;
  for (const Place& p : row1) {
    *p.panel = make_button(this, x, 8, 48, 48, "");
    *p.name = make_label(this, x, 58, p.text_id);
    x += 56;
  }
  x = 8;
  for (const Place& p : row2) {
    *p.panel = make_button(this, x, 78, 48, 48, "");
    *p.name = make_label(this, x, 128, p.text_id);
    x += 56;
  }
  // After four switches x is 232, so Panel36 takes the fifth place of the row. The Q value and its
  // two steppers follow from 288, and the "+" ends at 372.
  Panel36 = make_button(this, x, 78, 48, 48, ui::gr_text(236));
  Label39 = make_label(this, x + 56, 80, -1);
  PanMinusQ = make_button(this, x + 56, 100, 40, 26, "\x96");   // en dash of code page 1251
  PanPlusQ = make_button(this, x + 100, 100, 40, 26, "+");

  // The value rows: name, value, minus, plus.
  struct Row {
    TLabel** name;
    int text_id;
    TLabel** value;
    TPanel** minus;
    TPanel** plus;
  };
  const Row rows[] = {{&Label13, 34, &Label26, &PanMinusRot, &PanPlusRot},
                      {&Label15, 35, &Label27, &PanMinusSpd, &PanPlusSpd},
                      {&Label6, 215, &Label32, &PanMinusSpir, &PanPlusSpir}};
  // The rows start at 152, 188 and 224. The last pair of buttons ends at 254, inside the client
  // height of 266.
  int y = 152;
  for (const Row& r : rows) {
    *r.name = make_label(this, 8, y + 6, r.text_id);
    *r.value = make_label(this, 120, y + 6, -1);
    *r.minus = make_button(this, 180, y, 40, 30, "\x96");
    *r.plus = make_button(this, 224, y, 40, 30, "+");
    y += 36;
  }

  Shape17 = new TShape(this);
  Shape17->Parent = this;
  Shape17->Shape = stCircle;
  Shape17->SetBounds(356, 8, 80, 80);
  // The icon covers the middle 32 by 32 of the 80 by 80 ring and takes the clicks there, so ring
  // and icon each need a handler that closes the panel.
  Shape17->OnMouseUp = platform::method(this, &TForm24::Shape17MouseUp);
  Image23 = new TImage(this);
  Image23->Parent = this;
  Image23->SetBounds(380, 32, 32, 32);
  Image23->Cursor = crHandPoint;
  Image23->OnClick = platform::method(this, &TForm24::Image23Click);
  // The main window's picture of this panel, on the white of the ring.
  TBitmap* icon = Image23->Picture->Bitmap;
  icon->SetSize(32, 32);
  icon->Canvas->Brush->Color = Shape17->Brush->Color;
  icon->Canvas->FillRect(TRect(0, 0, 32, 32));
  canvas::draw_shell_icon(icon->Canvas, 0, 0, canvas::ShellIcon::CursorPanel);
  // The angle under the ring, clear of the Q-mode "+" to its left.
  Label17 = make_label(this, 380, 96, -1);
  // With KeyPreview the form sees keys before the focused control does, so Enter and Escape work
  // wherever the focus is.
  KeyPreview = true;
  OnKeyDown = platform::method(this, &TForm24::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm24::FormKeyUp);

  // Each lambda holds its own copy of the table entry and reads Form1 at the time of the click.
  // The sender passed on is the main window's own panel, so the handler gets the same sender as
  // from a click over there.
  for (const SwitchPair& s : kSwitches) {
    (this->*s.mine)->OnClick = [this, s](TObject*) {
      (Unit1::Form1->*s.click)(Unit1::Form1->*s.main);
      Application->ProcessMessages();
      CopyFromForm1();
    };
  }
  // Steppers act on the press, not on the click. The real button, shift state and position are
  // dropped, so a right press also makes one left-button step.
  for (const StepperPair& s : kSteppers) {
    (this->*s.mine)->OnMouseDown = [this, s](TObject*, TMouseButton, TShiftState, int, int) {
      (Unit1::Form1->*s.step)(Unit1::Form1, mbLeft, TShiftState() << ssLeft, 0, 0);   // always the ordinary step
      Application->ProcessMessages();
      CopyFromForm1();
    };
  }
}

// The copy goes one way and changes nothing in the main window, so it can be repeated freely.
// Without a main window the panel keeps what it shows.
void TForm24::CopyFromForm1() {
  TForm1* f = Unit1::Form1;
  if (!f) return;
  for (const SwitchPair& s : kSwitches) (this->*s.mine)->Color = (f->*s.main)->Color;
  Label17->Caption = f->Label17->Caption;
  Label26->Caption = f->Label26->Caption;
  Label27->Caption = f->Label27->Caption;
  Label39->Caption = f->Label39->Caption;
  Label32->Caption = f->Label32->Caption;
}

// A non-zero ModalResult ends the modal loop, and ShowModal returns that value to its caller.
void TForm24::Image23Click(TObject*) { ModalResult = mrOk; }

void TForm24::Shape17MouseUp(TObject*, TMouseButton, TShiftState, int, int) { ModalResult = mrOk; }

void TForm24::FormKeyDown(TObject*, WORD& Key, TShiftState) { Unit24::lk = Key; }

void TForm24::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // The comparison must come before the reset below. If Enter goes down, then Shift goes down and
  // up, lk is zero when Enter is released, and the panel stays open.
  const bool ours = Key == Unit24::lk;
  Unit24::lk = 0;
  if (Key == VK_RETURN && ours) ModalResult = mrOk;
  if (Key == VK_ESCAPE && ours) ModalResult = mrCancel;
}
