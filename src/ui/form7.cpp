// TForm7: the effect force dialog: arrow and digit keys, the bar under the mouse.
#include "ui/form7.h"

#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/dialog_values.h"
#include "ui/unit9_painters.h"

namespace Unit7 {
// Edits one number, cur, between min and max and shows it as a bar. Arrow keys and the two arrow
// panels step it, some keys set it directly on release, and a press or drag on the bar sets it
// from the mouse position; each path then calls RepaintPB. Range and value live in the namespace,
// not in the form, and the constructor does not draw the bar, so a caller sets them and calls
// RepaintPB.
platform::LateForm<TForm7> Form7;
std::int32_t min = 0, cur = 0, max = 100;
bool perce = false;
std::uint16_t lk = 0;

void RepaintPB() {
  TImage* im = Form7->Image1;
  ui::draw_progress_bar(im->Canvas, 0, 0, im->Width, im->Height, min, cur, max, perce, false, false);
  im->Repaint();
}
}  // namespace Unit7

TForm7::TForm7(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 298, 199);
  BorderIcons = TBorderIcons() << biSystemMenu;
  Caption = "Effect force";
  Image2 = new TImage(this);
  Image2->SetBounds(8, 8, 32, 32);
  ui::draw_dialog_icon(Image2, ui::DialogIcon::slider);
  Label2 = new TLabel(this);
  Label2->AutoSize = false;
  Label2->WordWrap = true;
  Label2->SetBounds(48, 8, 249, 49);
  Label2->Font->Height = -19;
  Label1 = new TLabel(this);
  Label1->AutoSize = false;
  Label1->WordWrap = true;
  Label1->SetBounds(8, 56, 289, 41);
  Label1->Font->Height = -16;
  Image1 = new TImage(this);
  Image1->SetBounds(44, 96, 207, 41);
  Panel3 = ui::add_arrow_panel(this, 2, 96, 41, 41, "<<");
  Panel4 = ui::add_arrow_panel(this, 254, 96, 41, 41, ">>");
  ui::add_bottom_strip(this, 143, 170);
  Panel1 = ui::add_button_panel(this, 90, 153, 97, 36, 16);
  Panel2 = ui::add_button_panel(this, 193, 153, 97, 36, 18);

  OnKeyDown = platform::method(this, &TForm7::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm7::FormKeyUp);
  Image1->OnMouseDown = platform::method(this, &TForm7::Image1MouseDown);
  Image1->OnMouseMove = platform::method(this, &TForm7::Image1MouseMove);
  Panel3->OnMouseDown = platform::method(this, &TForm7::Panel3MouseDown);
  Panel4->OnMouseDown = platform::method(this, &TForm7::Panel4MouseDown);
  Panel1->OnClick = platform::method(this, &TForm7::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm7::Panel2Click);
}

// The top bit of the result means that the key is down now; the other bits do not tell that and
// are masked off.
bool TForm7::IsPushed(int Key) { return GetAsyncKeyState(Key) & 0x8000; }

void TForm7::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  Unit7::lk = Key;
  if (Key != VK_LEFT && Key != VK_RIGHT) return;
  // Shift and Ctrl are read from the keyboard instead of the event, so presses on the arrow panels
  // get the same step sizes.
  const int step = ui::force_step(Unit7::min, Unit7::max, IsPushed(VK_SHIFT), IsPushed(VK_CONTROL));
  Unit7::cur = ui::slider_add(Unit7::cur, Key == VK_LEFT ? -step : step, Unit7::min, Unit7::max);
  Unit7::RepaintPB();
}

void TForm7::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // Handled before the value keys, so a confirming or cancelling key leaves cur alone.
  if (Key == VK_RETURN && Unit7::lk == VK_RETURN) return Panel2Click(this);
  if (Key == VK_ESCAPE && Unit7::lk == VK_ESCAPE) return Panel1Click(this);
  // An empty result means that the key stands for no value, and the bar stays as it is.
  if (const auto v = ui::force_key_value(Unit7::min, Unit7::max, Key)) {
    Unit7::cur = *v;
    Unit7::RepaintPB();
  }
}

void TForm7::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int) {
  Unit7::cur = ui::bar_value(X, Image1->Width, Unit7::min, Unit7::max);
  Unit7::RepaintPB();
}

void TForm7::Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  // Moves without the left button are ignored; with it held, the bar follows as if pressed at each
  // new X.
  if (Shift.Contains(ssLeft)) Image1MouseDown(Sender, mbLeft, Shift, X, Y);
}

void TForm7::Panel3MouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  // FormKeyDown takes the key by reference, hence the local variable. The call also puts VK_LEFT
  // in lk, so an Enter held during the click no longer confirms on release.
  WORD key = VK_LEFT;
  FormKeyDown(this, key, Shift);
}

void TForm7::Panel4MouseDown(TObject*, TMouseButton, TShiftState Shift, int, int) {
  WORD key = VK_RIGHT;
  FormKeyDown(this, key, Shift);
}

void TForm7::Panel1Click(TObject*) { ModalResult = mrCancel; }
void TForm7::Panel2Click(TObject*) { ModalResult = mrOk; }
