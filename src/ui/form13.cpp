// TForm13: the number input dialog: layouts, keys, the value mirror and the digit pad.
#include "ui/form13.h"

#include <algorithm>

#include "platform/edits.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/digit_pad.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/math_menu.h"

namespace Unit13 {
platform::LateForm<TForm13> Form13;
std::int32_t curpos = 0;
AnsiString s1, s2, s3, s4, s5;
bool forall = false;
bool volmode = false;
}  // namespace Unit13

namespace {

// A caption of a layout: a text id of Lg::GR, a fixed text, or one of the caller texts s1..s5.
struct Text {
  int id = -1;
  const char* fixed = nullptr;
  int caller = 0;   // 1..5: Unit13::s1..s5
};

AnsiString text_of(const Text& t) {
  switch (t.caller) {
    case 1: return Unit13::s1;
    case 2: return Unit13::s2;
    case 3: return Unit13::s3;
    case 4: return Unit13::s4;
    case 5: return Unit13::s5;
    default: break;
  }
  if (t.fixed) return t.fixed;
  AnsiString s;
  Lg::GR(t.id, s);
  return s;
}

struct Layout {
  Text caption, heading, hint, ok, first, second;
  bool second_label;   // Label3 shown (maybe empty)
  bool second_value;   // SpinEdit2 with its Math button shown
  bool first_enabled;
  bool focus_second;
};

constexpr Text id(int n) { return Text{n, nullptr, 0}; }
constexpr Text fixed(const char* s) { return Text{-1, s, 0}; }
constexpr Text caller(int n) { return Text{-1, nullptr, n}; }

// Mode 1's caption depends on Unit13::forall and is chosen in FormShow. Mode 6 shows its own
// heading as the caption.
constexpr Layout kLayouts[9] = {
    {id(82), id(83), id(84), id(85), fixed("X ="), fixed("Y ="), true, true, true, false},
    {id(329), id(330), id(331), id(85), id(333), fixed(""), false, false, true, false},
    {id(370), id(371), id(372), id(18), id(373), fixed(""), false, false, true, false},
    {id(549), id(550), id(551), id(18), id(552), id(553), true, true, true, false},
    {id(549), id(554), id(555), id(18), id(556), id(557), true, true, false, true},
    {id(559), id(560), id(561), id(18), id(562), id(563), true, true, false, true},
    {id(578), id(578), id(579), id(18), id(580), fixed(""), true, false, true, false},
    {caller(1), caller(2), caller(3), id(18), caller(4), fixed(""), true, false, true, false},
    {caller(1), caller(2), caller(3), id(18), caller(4), caller(5), true, true, true, false},
};

TPanel* pad_key(TForm13* f, int left, int top, int w, TColor colour, const AnsiString& caption) {
  auto* p = new TPanel(f);
  p->SetBounds(left, top, w, 49);
  p->Color = colour;
  p->Caption = caption;
  p->Cursor = crHandPoint;
  p->Font->Height = -19;
  p->Font->Style = TFontStyles() << fsBold;
  return p;
}

// A value's label: fitted to its text, right-aligned before its field, growing to the left.
TLabel* value_label(TForm13* f, int left) {
  auto* l = new TLabel(f);
  l->Alignment = taRightJustify;
  l->SetBounds(left, 59, 29, 19);
  l->Font->Height = -16;
  return l;
}

// Places a label, its field and its Math button with the field at field_left.
void place_value(TLabel* label, TSpinEdit* field, TPanel* math, int field_left) {
  label->Left = field_left - 4 - label->Width;
  field->Left = field_left;
  math->Left = field_left + 121;
}

// The fields stand where the layout puts them (132 and 412) unless a label's text needs more
// room before its field: then that field and what follows it move to the right.
void place_value_row(TForm13* f) {
  const int first = std::max(132, 12 + int(f->Label2->Width));
  place_value(f->Label2, f->SpinEdit1, f->Panel16, first);
  const int room = f->Panel16->Left + f->Panel16->Width + 8;
  const int second = std::max(412, room + 4 + (f->Label3->Visible ? int(f->Label3->Width) : 0));
  place_value(f->Label3, f->SpinEdit2, f->Panel17, second);
}

TSpinEdit* number_field(TForm13* f, int left) {
  auto* e = new TSpinEdit(f);
  e->SetBounds(left, 48, 117, 43);
  e->Font->Height = -27;
  e->MinValue = 0;
  e->MaxValue = 9999999;
  e->TabStop = true;
  return e;
}

// A Math button: a small picture over the label of its key.
TPanel* math_button(TForm13* f, int left, TImage*& image, TLabel*& label, const char* key) {
  auto* p = new TPanel(f);
  p->SetBounds(left, 48, 36, 43);
  p->Cursor = crHandPoint;
  image = new TImage(p);
  image->SetBounds(9, 5, 16, 16);
  ui::draw_math_mark(image);
  label = new TLabel(p);
  label->AutoSize = false;
  label->Alignment = taCenter;
  label->SetBounds(0, 24, 36, 13);
  label->Caption = key;
  return p;
}

}  // namespace

TForm13::TForm13(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 578, 258);

  Image1 = new TImage(this);
  Image1->SetBounds(8, 8, 32, 32);
  Image2 = new TImage(this);
  Image2->SetBounds(8, 8, 32, 32);
  Image2->Visible = false;
  ui::draw_dialog_icon(Image1, ui::DialogIcon::number);
  ui::draw_dialog_icon(Image2, ui::DialogIcon::number);
  ui::icon_from_image(this, Image2);
  Label1 = new TLabel(this);
  Label1->SetBounds(56, 8, 400, 19);
  Label1->Font->Height = -19;
  Label1->Font->Style = TFontStyles() << fsBold;
  Label4 = new TLabel(this);
  Label4->SetBounds(56, 32, 500, 16);

  Label2 = value_label(this, 99);
  SpinEdit1 = number_field(this, 132);
  SpinEdit1->Value = 640;
  Panel16 = math_button(this, 253, Image13, Label5, "(W)");

  Label3 = value_label(this, 379);
  SpinEdit2 = number_field(this, 412);
  SpinEdit2->Value = 480;
  Panel17 = math_button(this, 533, Image3, Label6, "(E)");

  const TColor digit = RGB(238, 204, 153);
  TPanel** digits[10] = {&Panel3, &Panel4, &Panel5, &Panel6, &Panel7,
                         &Panel8, &Panel9, &Panel10, &Panel11, &Panel12};
  for (int k = 0; k < 10; ++k) {
    const int left = 8 + 72 * (k % 5), top = k < 5 ? 96 : 152;
    *digits[k] = pad_key(this, left, top, 65, digit, AnsiString(char(k == 9 ? '0' : '1' + k)));
  }
  AnsiString s;
  Lg::GR(237, s);
  Panel13 = pad_key(this, 368, 96, 201, RGB(136, 170, 221), s);
  Lg::GR(238, s);
  Panel14 = pad_key(this, 368, 152, 201, RGB(221, 136, 102), s);

  ui::add_bottom_strip(this, 204, 231);
  Panel1 = ui::add_button_panel(this, 368, 213, 97, 36, 16);
  Panel2 = ui::add_button_panel(this, 472, 213, 97, 36, 18);

  OnShow = platform::method(this, &TForm13::FormShow);
  OnKeyDown = platform::method(this, &TForm13::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm13::FormKeyUp);
  OnKeyPress = platform::method(this, &TForm13::FormKeyPress);
  SpinEdit1->OnKeyDown = platform::method(this, &TForm13::SpinEdit1KeyDown);
  SpinEdit1->OnChange = platform::method(this, &TForm13::SpinEdit1Change);
  Panel1->OnClick = platform::method(this, &TForm13::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm13::Panel2Click);
  Panel16->OnMouseDown = platform::method(this, &TForm13::Panel16MouseDown);
  Image13->OnMouseDown = platform::method(this, &TForm13::Image13MouseDown);
  Label5->OnMouseDown = platform::method(this, &TForm13::Label5MouseDown);
  Panel17->OnMouseDown = platform::method(this, &TForm13::Panel17MouseDown);
  Image3->OnMouseDown = platform::method(this, &TForm13::Image3MouseDown);
  Label6->OnMouseDown = platform::method(this, &TForm13::Label6MouseDown);
  for (TPanel* p : {Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11,
                    Panel12, Panel13, Panel14})
    p->OnMouseUp = platform::method(this, &TForm13::Panel3MouseUp);
}

void TForm13::FormShow(TObject*) {
  m_keys_down.clear();
  using Unit13::curpos;
  if (curpos < 0 || curpos > 8) return;   // keeps the layout of the previous show
  const Layout& l = kLayouts[curpos];
  Caption = curpos == 1 ? text_of(id(Unit13::forall ? 334 : 329)) : text_of(l.caption);
  Label1->Caption = text_of(l.heading);
  Label4->Caption = text_of(l.hint);
  Panel1->Caption = text_of(id(16));
  Panel2->Caption = text_of(l.ok);
  Label2->Caption = text_of(l.first);
  Label3->Caption = text_of(l.second);
  Label3->Visible = l.second_label;
  SpinEdit2->Visible = l.second_value;
  Panel17->Visible = l.second_value;
  SpinEdit1->Enabled = l.first_enabled;
  place_value_row(this);
  ActiveControl = l.focus_second ? SpinEdit2 : SpinEdit1;
}

void TForm13::FormKeyDown(TObject*, WORD& Key, TShiftState) { m_keys_down.down(Key); }

void TForm13::FormKeyUp(TObject*, WORD& Key, TShiftState Shift) {
  // Enter and Escape act on every release, as this dialog always has; the Math keys only when
  // they went down here, so the release of a shortcut that opened the dialog opens nothing.
  const bool pressed_here = m_keys_down.up(Key);
  if (!pressed_here && Key != VK_RETURN && Key != VK_ESCAPE) return;
  const bool ctrl = Shift.Contains(ssCtrl) || (GetAsyncKeyState(VK_CONTROL) & 0x8000);
  if (Key == VK_RETURN) {
    if (ctrl) Panel15Click(this);
    else Panel2Click(this);
  } else if (Key == VK_ESCAPE) {
    Panel1Click(this);
  } else if (Key == 'W') {
    Panel16MouseDown(Panel16, mbLeft, TShiftState(), 0, 0);
  } else if (Key == 'E' && Panel17->Visible) {
    Panel16MouseDown(Panel17, mbLeft, TShiftState(), 0, 0);
  }
}

// The fields take whole numbers only: letters (W and E open the Math menu) are not typed.
void TForm13::FormKeyPress(TObject*, char& Key) { ui::keep_number_key(Key); }

void TForm13::SpinEdit1KeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (Key == VK_RETURN && (Shift.Contains(ssCtrl) || (GetAsyncKeyState(VK_CONTROL) & 0x8000))) Key = 0;
}

void TForm13::SpinEdit1Change(TObject*) {
  if (Unit13::volmode && SpinEdit2->Visible) SpinEdit2->Text = SpinEdit1->Text;
}

void TForm13::Panel1Click(TObject*) { ModalResult = mrCancel; }
void TForm13::Panel2Click(TObject*) { ModalResult = mrOk; }

void TForm13::Panel15Click(TObject*) {
  Unit13::forall = true;
  Panel2Click(this);
}

void TForm13::Panel16MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  ui::math_menu(Sender == Panel17 ? SpinEdit2 : SpinEdit1);
}
void TForm13::Image13MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel16, Button, Shift, X, Y);
}
void TForm13::Label5MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel16, Button, Shift, X, Y);
}
void TForm13::Panel17MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel17, Button, Shift, X, Y);
}
void TForm13::Image3MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel17, Button, Shift, X, Y);
}
void TForm13::Label6MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel16MouseDown(Panel17, Button, Shift, X, Y);
}

void TForm13::Panel3MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  const ui::DigitPad pad{{Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11,
                          Panel12, Panel13, Panel14},
                         SpinEdit1,
                         SpinEdit2};
  ui::digit_pad_up(pad, Sender);
}
