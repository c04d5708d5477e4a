// TForm15: the shadow offset dialog: step buttons and arrow keys, the preview.
#include "ui/form15.h"

#include "platform/forms.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/dialog_values.h"

namespace Unit15 {
// Keeps two offsets as the text of two labels and draws a preview from them. Arrow keys are turned
// into presses of the matching step button, so keyboard and mouse share one path: read the
// caption, step it, write it back, redraw. The show handler draws the preview from whatever the
// captions hold at that moment. Enter and Escape close the dialog on release, guarded by the last
// key pressed.
platform::LateForm<TForm15> Form15;
std::uint16_t lk = 0;
}  // namespace Unit15

namespace {
TLabel* row_label(TForm15* f, int left, int w, const char* caption, bool bold) {
  auto* l = new TLabel(f);
  const platform::HeldUpdates once(l);   // laid out once, in its final font
  // A fixed width with centred text keeps the neighbouring buttons clear when "0" becomes a longer
  // number.
  l->AutoSize = false;
  l->Alignment = taCenter;
  l->SetBounds(left, 130, w, 20);
  l->Font->Height = -16;
  if (bold) l->Font->Style = TFontStyles() << fsBold;
  l->Caption = caption;
  return l;
}
TPanel* step_panel(TForm15* f, int left, TColor colour, const char* hint) {
  TPanel* p = ui::add_arrow_panel(f, left, 124, 30, 30, "");
  p->Color = colour;
  p->Hint = hint;
  p->ShowHint = true;
  return p;
}
// A caption that is not a number counts as 0.
int offset(const TLabel* l) { return StrToIntDef(l->Caption, 0); }
}  // namespace

TForm15::TForm15(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 273, 222);
  BorderIcons = TBorderIcons() << biSystemMenu;
  Caption = "shadpos";
  Image1 = new TImage(this);
  Image1->SetBounds(0, 0, 273, 121);
  const TColor sky = RGB(135, 206, 235), red = clRed;
  m_label_x = row_label(this, 2, 16, "X:", false);
  PanMinusRot = step_panel(this, 20, sky, "Left");
  Label14 = row_label(this, 52, 50, "0", true);
  PanPlusRot = step_panel(this, 104, red, "Right");
  // The Y group repeats the X group 136 pixels further right: 2, 20, 52, 104 become 138, 156, 188,
  // 240.
  m_label_y = row_label(this, 138, 16, "Y:", false);
  Panel3 = step_panel(this, 156, sky, "Up");
  Label2 = row_label(this, 188, 50, "0", true);
  Panel4 = step_panel(this, 240, red, "Down");
  PanMinusRot->Caption = "-";
  Panel3->Caption = "-";
  PanPlusRot->Caption = "+";
  Panel4->Caption = "+";
  ui::add_bottom_strip(this, 166, 193);
  Panel1 = ui::add_button_panel(this, 65, 176, 97, 36, 16);
  Panel2 = ui::add_button_panel(this, 168, 176, 97, 36, 18);

  OnShow = platform::method(this, &TForm15::FormShow);
  OnKeyDown = platform::method(this, &TForm15::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm15::FormKeyUp);
  for (TPanel* p : {PanMinusRot, PanPlusRot, Panel3, Panel4})
    p->OnMouseDown = platform::method(this, &TForm15::PanMinusRotMouseDown);
  Panel1->OnClick = platform::method(this, &TForm15::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm15::Panel2Click);
}

void TForm15::Repaintp() {
  TCanvas* c = Image1->Canvas;
  const int w = Image1->Width, h = Image1->Height;
  c->Brush->Color = RGB(72, 166, 240);
  c->FillRect(TRect(0, 0, w, h));
  const int cx = w / 2, cy = h / 2;
  // Screen Y grows downwards, so a positive Y offset moves the shadow down. The 273 by 121 image
  // has its centre at 136, 60; offsets 10 and 5 put the shadow's centre at 146, 65.
  const int sx = cx + offset(Label14), sy = cy + offset(Label2);
  c->Brush->Color = RGB(36, 83, 120);
  c->FillRect(TRect(sx - 20, sy - 20, sx + 20, sy + 20));
  c->Brush->Color = clWhite;
  // The object is painted last and has the shadow's size, so at offsets 0, 0 it hides the shadow
  // completely.
  c->FillRect(TRect(cx - 20, cy - 20, cx + 20, cy + 20));
  Image1->Repaint();
  // Queued input can run its handlers inside this call, so a new offset must already be in its
  // caption before Repaintp starts.
  Application->ProcessMessages();
}

void TForm15::FormShow(TObject*) { Repaintp(); }

void TForm15::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  Unit15::lk = Key;
  TPanel* button = Key == VK_LEFT    ? PanMinusRot
                   : Key == VK_RIGHT ? PanPlusRot
                   : Key == VK_UP    ? Panel3
                   : Key == VK_DOWN  ? Panel4
                                     : nullptr;
  if (button) PanMinusRotMouseDown(button, mbLeft, Shift, 0, 0);
}

void TForm15::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_RETURN && Unit15::lk == VK_RETURN) Panel2Click(this);
  else if (Key == VK_ESCAPE && Unit15::lk == VK_ESCAPE) Panel1Click(this);
}

void TForm15::PanMinusRotMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  const int step = GetAsyncKeyState(VK_SHIFT) & 0x8000 ? 10 : 1;
  TLabel* value = (Sender == PanMinusRot || Sender == PanPlusRot) ? Label14 : Label2;
  // Left and Up subtract, Right and Down add. With Shift held, Up on a Y of 3 passes 3 and -10 to
  // shadow_add.
  const int sign = (Sender == PanMinusRot || Sender == Panel3) ? -1 : 1;
  value->Caption = IntToStr(ui::shadow_add(offset(value), sign * step));
  Repaintp();
}

void TForm15::Panel1Click(TObject*) { ModalResult = mrCancel; }
void TForm15::Panel2Click(TObject*) { ModalResult = mrOk; }
