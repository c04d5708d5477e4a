// src/canvas/picture/new_picture_dialog.cpp: the new-picture dialog TForm2: palette choice with its
// preview, keys, kept proportions, the Math menu buttons and the digit pad.
#include <cmath>

#include "canvas/picture/form2.h"
#include "canvas/picture/unit2_globals.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "core/builtin_palettes.h"
#include "platform/bitmap.h"
#include "platform/keyboard.h"
#include "ui/dialog_look.h"
#include "ui/digit_pad.h"
#include "ui/lg_helpers.h"
#include "ui/math_menu.h"

namespace {

// Ties a palette radio button to the palette it selects. The button's position is the index into
// kChoices; RadioButton3Click stores the name in Unit2::palres and looks up the colours it paints
// into Image3 by the same name.
struct PaletteChoice {
  const char* name;
  int preview_colours;
};
// RadioButton3 .. RadioButton16, in order.
constexpr PaletteChoice kChoices[14] = {
    {"paluni256", 256}, {"paluni128", 128}, {"paluni64", 64},  {"paluni32", 32},
    {"paluni16", 16},   {"paluni8", 8},     {"palcga4", 4},    {"palcga16", 16},
    {"palcga16ntsc", 16}, {"palmsvga16", 16}, {"palvga256", 256}, {"palcommo16", 16},
    {"palzxs16", 16},   {"palempty256", 256}};

// The field's value, or fallback when its text is empty.
int value_or(TSpinEdit* field, int fallback) {
  // The text is tested first so that a cleared field counts as fallback; Panel15Click passes 1,
  // which makes an empty width a legal divisor.
  return field->Text.get().IsEmpty() ? fallback : int(field->Value);
}

// While keep proportions is on, target := max(1, floor(source x propk)), or floor(source / propk)
// for the width; the rule is off during the change (messages pumped) so the mirrored field does
// not call back into it.
void keep_proportion(TSpinEdit* source, TSpinEdit* target, bool divide) {
  // An empty source is a number still being typed, so the other side keeps its value. A propk of
  // 0, which a height of 0 produces, must not become a divisor.
  if (!Unit2::saveprop || Unit2::propk <= 0 || source->Text.get().IsEmpty()) return;
  try {
    const double s = double(source->Value);
    // A hair over the quotient before the floor: 199 x (480 / 199) comes out a bit under 480 in
    // binary, and retyping a side must give the other one back as it was.
    const double v = std::floor((divide ? s / Unit2::propk : s * Unit2::propk) * (1 + 1e-12));
    // Off before the assignment, because a new Value fires the target's OnChange, which comes back
    // here in the other direction. At propk 0.75 a width of 641 gives 480.75, so height 480;
    // unguarded, that height would turn the width back to 640.
    Unit2::saveprop = false;
    // The clamp keeps a side at 1 or more (width 1 at propk 0.75 floors to 0 and becomes 1) and
    // keeps the conversion to int in range.
    target->Value = int(std::clamp(v, 1.0, 2147483647.0));
    Application->ProcessMessages();
  } catch (...) {
  }
  // Reached after an exception too, so a failed change does not leave the rule switched off.
  Unit2::saveprop = true;
}

}  // namespace

// Builds the dialog in code. Start values are set before the handlers are attached, so building
// triggers no proportion change and no preview; FormShow draws the first preview.
void TForm2::CreateControls() {
  Caption = "Новый файл"_a;
  // Lets the form see keys before the focused size field does; Enter, Esc, Q, W and E depend on
  // it.
  KeyPreview = true;
  Position = poScreenCenter;
  BorderStyle = bsDialog;
  ClientWidth = 548;
  ClientHeight = 470;
  Color = Lg::formback;

  auto label = [this](TWinControl* parent, const char* caption, int x, int y) {
    auto* l = new TLabel(this);
    l->Parent = parent;
    l->Caption = AnsiString::FromUtf8(caption);
    l->Left = x, l->Top = y;
    return l;
  };
  auto panel = [this](TWinControl* parent, const char* caption, int x, int y, int w, int h) {
    auto* p = new TPanel(this);
    p->Parent = parent;
    p->Caption = AnsiString::FromUtf8(caption);
    p->SetBounds(x, y, w, h);
    return p;
  };
  auto field = [this](int x, int y, int value) {
    auto* s = new TSpinEdit(this);
    s->SetBounds(x, y, 117, 43);
    s->Font->Height = -27;
    s->Value = value;
    return s;
  };

  Label1 = label(this, "Параметры", 16, 2);
  Label1->Font->Style = TFontStyles() << fsBold;
  Label2 = label(this, "Ширина (Х):", 16, 32);
  SpinEdit1 = field(120, 20, 640);
  Label3 = label(this, "Высота (Y):", 16, 80);
  SpinEdit2 = field(120, 68, 480);
  SpinEdit1->OnChange = platform::method(this, &TForm2::SpinEdit1Change);
  SpinEdit2->OnChange = platform::method(this, &TForm2::SpinEdit2Change);

  // The Math buttons: a small picture with the key's label under it.
  auto math_button = [&](int y, TImage*& image, TLabel*& key, const char* key_text) {
    TPanel* p = panel(this, "", 241, y, 36, 43);
    image = new TImage(this);
    image->Parent = p;
    image->SetBounds(9, 5, 16, 16);
    ui::draw_math_mark(image);
    key = label(p, key_text, 0, 24);
    key->AutoSize = false;
    key->SetBounds(0, 24, 36, 13);
    key->Alignment = taCenter;
    p->Cursor = crHandPoint;
    return p;
  };
  Panel16 = math_button(20, Image13, Label5, "(W)");
  Panel17 = math_button(68, Image2, Label6, "(E)");
  Panel16->OnMouseDown = platform::method(this, &TForm2::Panel16MouseDown);
  // The image and the key label cover part of the panel and receive the presses made on them, so
  // each needs its own handler leading to the panel's.
  Image13->OnMouseDown = platform::method(this, &TForm2::Image13MouseDown);
  Label5->OnMouseDown = platform::method(this, &TForm2::Label5MouseDown);
  Panel17->OnMouseDown = platform::method(this, &TForm2::Panel17MouseDown);
  Image2->OnMouseDown = platform::method(this, &TForm2::Image2MouseDown);
  Label6->OnMouseDown = platform::method(this, &TForm2::Label6MouseDown);

  Panel15 = panel(this, "Сохранить пропорции (Q)", 290, 20, 250, 91);
  Panel15->Color = Lg::flagoff;
  Panel15->Cursor = crHandPoint;
  Panel15->OnClick = platform::method(this, &TForm2::Panel15Click);

  // Digit pad: two rows of five keys, then Backspace and Clear.
  TPanel** keys[] = {&Panel3, &Panel4, &Panel5, &Panel6, &Panel7, &Panel8, &Panel9, &Panel10, &Panel11, &Panel12};
  const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  // The column is i % 5 and the row i / 5: key "8" has i = 7, so column 2, row 1, at x = 8 + 144 =
  // 152 and y = 112 + 56 = 168.
  for (int i = 0; i < 10; ++i) {
    *keys[i] = panel(this, digits[i], 8 + 72 * (i % 5), 112 + 56 * (i / 5), 65, 49);
    (*keys[i])->Color = RGB(238, 204, 153);
  }
  Panel13 = panel(this, "Забой", 368, 112, 172, 49);
  Panel13->Color = RGB(136, 170, 221);
  Panel14 = panel(this, "Очистить", 368, 168, 172, 49);
  Panel14->Color = RGB(221, 136, 102);
  for (TPanel* k : {Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12, Panel13, Panel14}) {
    k->Cursor = crHandPoint;
    k->OnMouseUp = platform::method(this, &TForm2::Panel3MouseUp);
  }

  GroupBox1 = new TGroupBox(this);
  GroupBox1->Caption = "Цвета"_a;
  GroupBox1->SetBounds(8, 226, 532, 48);
  RadioButton1 = new TRadioButton(GroupBox1);
  RadioButton1->Parent = GroupBox1;
  RadioButton1->Caption = "24 бит"_a;
  RadioButton1->SetBounds(12, 20, 140, 20);
  RadioButton2 = new TRadioButton(GroupBox1);
  RadioButton2->Parent = GroupBox1;
  RadioButton2->Caption = "256 цветов"_a;
  RadioButton2->SetBounds(170, 20, 160, 20);
  RadioButton1->Checked = true;

  GroupBox2 = new TGroupBox(this);
  GroupBox2->Caption = "Палитра"_a;
  GroupBox2->SetBounds(8, 280, 532, 126);
  TRadioButton** palettes[] = {&RadioButton3,  &RadioButton4,  &RadioButton5,  &RadioButton6,  &RadioButton7,
                               &RadioButton8,  &RadioButton9,  &RadioButton10, &RadioButton11, &RadioButton12,
                               &RadioButton13, &RadioButton14, &RadioButton15, &RadioButton16};
  // Index i means the same palette here, in palettes, in PaletteButton and in kChoices; a change
  // of order has to be made in all four.
  const char* names[] = {"256",     "128",         "64",        "32",      "16",     "8",
                         "CGA 4",   "CGA 16",      "CGA NTSC 16", "MS VGA 16", "VGA 256", "C64 16",
                         "ZX Spectrum 16", "Empty"};
  for (int i = 0; i < 14; ++i) {
    auto* r = new TRadioButton(GroupBox2);
    r->Parent = GroupBox2;
    r->Caption = names[i];
    // The last row has four buttons: wider cells leave "ZX Spectrum 16" room for its name.
    const int cell = i < 10 ? 104 : 130;
    r->SetBounds(10 + cell * (i % 5), 18 + 24 * (i / 5), cell, 20);
    *palettes[i] = r;
  }
  // Checked before OnClick is attached, since the handler draws into Image3, which does not exist
  // yet.
  RadioButton3->Checked = true;
  for (int i = 0; i < 14; ++i) (*palettes[i])->OnClick = platform::method(this, &TForm2::RadioButton3Click);
  Image3 = new TImage(GroupBox2);
  Image3->Parent = GroupBox2;
  Image3->SetBounds(10, 98, 512, 16);

  Shape1 = new TShape(this);
  Shape1->SetBounds(0, 414, 548, 29);
  Shape1->Brush->Color = RGB(233, 255, 249);
  Shape1->Pen->Color = RGB(203, 235, 197);
  Shape2 = new TShape(this);
  Shape2->SetBounds(0, 441, 548, 29);
  Shape2->Brush->Color = RGB(203, 235, 197);
  Shape2->Pen->Style = psClear;
  Label4 = label(this, "TAB - выбор параметра", 8, 434);
  Label4->Transparent = true;
  Panel1 = panel(this, "Отмена (ESC)", 320, 424, 97, 36);
  Panel2 = panel(this, "Создать (ENTER)", 424, 424, 116, 36);
  for (TPanel* p : {Panel1, Panel2}) {
    p->Color = clWhite;
    p->Cursor = crHandPoint;
    p->BevelInner = bvRaised;
    p->BevelOuter = bvLowered;
  }
  // The size-only variants shorten the window: the bottom strip goes up with its edge.
  for (TControl* c : {(TControl*)Shape1, (TControl*)Shape2, (TControl*)Label4, (TControl*)Panel1, (TControl*)Panel2})
    c->Anchors = akLeft | akBottom;
  Panel1->OnClick = platform::method(this, &TForm2::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm2::Panel2Click);

  // Hidden buttons that carry the dialog's result: the visible panels and the Enter and Esc keys
  // call Click on one of them, so mouse and keyboard close the dialog the same way.
  BitBtn1 = new TButton(this);
  BitBtn1->ModalResult = mrOk;
  BitBtn1->Visible = false;
  BitBtn2 = new TButton(this);
  BitBtn2->ModalResult = mrCancel;
  BitBtn2->Visible = false;

  OnShow = platform::method(this, &TForm2::FormShow);
  OnKeyPress = platform::method(this, &TForm2::FormKeyPress);
  OnKeyUp = platform::method(this, &TForm2::FormKeyUp);
}

// i must be 0..13, as it is not checked. The table is built from the members at each call, so
// CreateControls must have filled them first.
TRadioButton* TForm2::PaletteButton(int i) {
  TRadioButton* const buttons[14] = {RadioButton3,  RadioButton4,  RadioButton5,  RadioButton6,  RadioButton7,
                                     RadioButton8,  RadioButton9,  RadioButton10, RadioButton11, RadioButton12,
                                     RadioButton13, RadioButton14, RadioButton15, RadioButton16};
  return buttons[i];
}

// Shared by the fourteen palette buttons. It ignores Sender and looks for the checked button,
// which lets FormShow call it too.
void TForm2::RadioButton3Click(TObject* Sender) {
  int chosen = -1;
  for (int i = 0; i < 14 && chosen < 0; ++i)
    if (PaletteButton(i)->Checked) chosen = i;
  if (chosen < 0) return;
  Unit2::palres = kChoices[chosen].name;
  const core::BuiltinPalette* pal = core::find_builtin_palette(kChoices[chosen].name);
  const int count = kChoices[chosen].preview_colours;
  TBitmap* preview = Lg::TBC();
  preview->SetSize(Image3->Width, Image3->Height);
  // A double, so that a count that does not divide the width still fills it. At width 512, 256
  // colours get 2 pixels each and 8 colours get 64.
  const double column_width = double(preview->Width) / count;
  for (int x = 0; x < preview->Width; ++x) {
    // With 8 colours, x = 130 gives 130 / 64 = 2.03, so entry 2, whose red, green and blue are
    // bytes 6, 7 and 8. The limit of 255 keeps the index inside a 256-entry palette.
    const int e = std::min(255, int(std::floor(x / column_width)));
    const std::uint32_t p = platform::pixel_of(RGB((*pal->data)[3 * e], (*pal->data)[3 * e + 1], (*pal->data)[3 * e + 2]));
    for (int y = 0; y < preview->Height; ++y) preview->row32(y)[x] = p;
  }
  Image3->Picture->Bitmap->Assign(preview);
  Lg::fo(preview);
}

void TForm2::FormShow(TObject* Sender) {
  RadioButton3Click(Sender);
  // SetFocus raises an exception on a control that cannot take the focus, hence the test.
  if (SpinEdit1->CanFocus()) SpinEdit1->SetFocus();
}

// Q, W and E act at key-up; as in the number dialog they are not typed into a size field.
void TForm2::FormKeyPress(TObject* Sender, char& Key) {
  if (Key == 13) BitBtn1->Click();
  else if (Key == 27) BitBtn2->Click();
  else ui::keep_number_key(Key);
}

void TForm2::FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift) {
  // Key is a virtual-key code, a capital for a letter key, so Shift makes no difference. W and E
  // pass mbLeft because Panel16MouseDown ignores other buttons.
  if (Key == 'Q') Panel15Click(Panel15);
  else if (Key == 'W') Panel16MouseDown(Panel16, mbLeft, Shift, 0, 0);
  else if (Key == 'E') Panel16MouseDown(Panel17, mbLeft, Shift, 0, 0);
}

void TForm2::Panel1Click(TObject* Sender) { BitBtn2->Click(); }
void TForm2::Panel2Click(TObject* Sender) { BitBtn1->Click(); }

// Switches keep proportions. The ratio is taken once, at switching on, and later edits do not
// alter it: 640 x 480 gives 0.75 until the switch goes off and on again.
void TForm2::Panel15Click(TObject* Sender) {
  if (Unit2::saveprop) {
    Unit2::saveprop = false;
    Panel15->Color = Lg::flagoff;
    return;
  }
  try {
    const int a = value_or(SpinEdit1, 1), b = value_or(SpinEdit2, 1);
    if (a == 0) return;   // division by zero: the error is ignored and the switch stays off
    Unit2::propk = double(b) / a;
    Unit2::saveprop = true;
    Panel15->Color = Lg::flagon;
  } catch (...) {
  }
}

void TForm2::SpinEdit1Change(TObject* Sender) {
  // Sizes set while the dialog is not showing are taken as they are, without adjusting the other
  // side.
  if (Visible) keep_proportion(SpinEdit1, SpinEdit2, false);
}

void TForm2::SpinEdit2Change(TObject* Sender) {
  if (Visible) keep_proportion(SpinEdit2, SpinEdit1, true);
}

void TForm2::Panel3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Keys in the order CreateControls made them: digits 1 to 9, then 0, Backspace and Clear,
  // followed by the two size fields.
  const ui::DigitPad pad{{Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12,
                          Panel13, Panel14},
                         SpinEdit1,
                         SpinEdit2};
  ui::digit_pad_up(pad, Sender);
}

// This and the next four handlers pass a press on with the panel as Sender, because
// Panel16MouseDown picks the field by comparing Sender with Panel17; Label6 or Image2 passed as is
// would select the width.
void TForm2::Image13MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel16, Button, Shift, X, Y);
}
void TForm2::Label5MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel16, Button, Shift, X, Y);
}
void TForm2::Panel17MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel17, Button, Shift, X, Y);
}
void TForm2::Label6MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel17, Button, Shift, X, Y);
}
void TForm2::Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel17, Button, Shift, X, Y);
}

void TForm2::Panel16MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != mbLeft) return;
  TSpinEdit* const field = Sender == Panel17 ? SpinEdit2 : SpinEdit1;
  // W and E arrive through FormKeyUp whatever the state of the field, so a hidden or disabled one
  // is refused here.
  if (!field->Visible || !field->Enabled) return;
  ui::math_menu(field);
}
