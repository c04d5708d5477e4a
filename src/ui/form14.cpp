// TForm14: the three-slider dialog: row choice, steps, digit keys and the bars under the mouse.
#include "ui/form14.h"

#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/dialog_values.h"
#include "ui/unit9_painters.h"

namespace Unit14 {
// Edits three integers in place, one per row, and closes with a modal result. The values and
// limits live in the Unit14 variables, not in the form, so a caller can fill them before the show
// and read them afterwards. Key, arrow panel and bar handlers write a row's cur through row() and
// then call RepaintPB2, which redraws every row from that shared state. The constructor neither
// draws the bars nor sets a show handler, so RepaintPB2 must run before the bars can show current
// values.
platform::LateForm<TForm14> Form14;
std::int32_t min1 = 0, cur1 = 0, max1 = 255, min2 = 0, cur2 = 0, max2 = 255, min3 = 0, cur3 = 0,
             max3 = 255;
bool perce1 = false, perce2 = false, perce3 = false;
std::int32_t selp = 0;
std::uint16_t lk = 0;
}  // namespace Unit14

namespace {
struct Row {
  std::int32_t &min, &cur, &max;
  bool& perce;
};
// The members are references, so assigning r.cur changes the Unit14 variable even through a const
// Row. An index other than 1 or 2 gives the first row.
Row row(int i) {
  if (i == 1) return {Unit14::min2, Unit14::cur2, Unit14::max2, Unit14::perce2};
  if (i == 2) return {Unit14::min3, Unit14::cur3, Unit14::max3, Unit14::perce3};
  return {Unit14::min1, Unit14::cur1, Unit14::max1, Unit14::perce1};
}
}  // namespace

void Unit14::RepaintPB2() {
  TImage* bars[3] = {Form14->Image1, Form14->Image2, Form14->Image3};
  TLabel* labels[3] = {Form14->Label1, Form14->Label2, Form14->Label3};
  for (int i = 0; i < 3; ++i) {
    const Row r = row(i);
    ui::draw_progress_bar(bars[i]->Canvas, 0, 0, bars[i]->Width, bars[i]->Height, r.min, r.cur,
                          r.max, r.perce, false, false);
    bars[i]->Repaint();
    // The label colour marks the selected row, so a change of selp alone needs a repaint too.
    labels[i]->Font->Color = i == selp ? clBlack : clGray;
  }
}

TForm14::TForm14(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 301, 205);
  BorderIcons = TBorderIcons() << biSystemMenu;
  Caption = "RGBforce";
  const char* names[3] = {"R:", "G:", "B:"};
  TLabel** labels[3] = {&Label1, &Label2, &Label3};
  TPanel** lower[3] = {&Panel3, &Panel5, &Panel7};
  TImage** bars[3] = {&Image1, &Image2, &Image3};
  TPanel** raise[3] = {&Panel4, &Panel6, &Panel8};
  // The tables hold the addresses of the member pointers, so the loop fills the members
  // themselves. Row tops are 8, 56 and 104.
  for (int i = 0; i < 3; ++i) {
    const int top = 8 + 48 * i;
    TLabel* l = *labels[i] = new TLabel(this);
    l->SetBounds(8, top + 6, 30, 29);
    l->Font->Height = -24;
    l->Caption = names[i];
    *lower[i] = ui::add_arrow_panel(this, 40, top, 41, 41, "<<");
    TImage* im = *bars[i] = new TImage(this);
    im->SetBounds(83, top, 169, 41);
    *raise[i] = ui::add_arrow_panel(this, 256, top, 41, 41, ">>");
    im->OnMouseDown = platform::method(this, &TForm14::Image1MouseDown);
    im->OnMouseMove = platform::method(this, &TForm14::Image1MouseMove);
    (*lower[i])->OnMouseDown = platform::method(this, &TForm14::Panel3MouseDown);
    (*raise[i])->OnMouseDown = platform::method(this, &TForm14::Panel3MouseDown);
  }
  ui::add_bottom_strip(this, 149, 176);
  Panel1 = ui::add_button_panel(this, 93, 159, 97, 36, 16);
  Panel2 = ui::add_button_panel(this, 196, 159, 97, 36, 18);

  OnKeyDown = platform::method(this, &TForm14::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm14::FormKeyUp);
  Panel1->OnClick = platform::method(this, &TForm14::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm14::Panel2Click);
}

void TForm14::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  Unit14::lk = Key;
  if (Key == VK_UP || Key == VK_DOWN) {
    Unit14::selp = ui::cycle(Unit14::selp, Key == VK_UP ? -1 : 1, 3);
  } else if (Key == VK_LEFT || Key == VK_RIGHT) {
    // The high bit means Shift is down now. It is asked here, not taken from the handler's
    // argument, so keys and arrow panels step alike.
    const int step = GetAsyncKeyState(VK_SHIFT) & 0x8000 ? 10 : 1;
    const Row r = row(Unit14::selp);
    r.cur = ui::slider_add(r.cur, Key == VK_LEFT ? -step : step, r.min, r.max);
  } else {
    return;
  }
  Unit14::RepaintPB2();
}

void TForm14::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // Closing needs the same key to be the last one pressed here: Enter down, Left down, Enter up
  // does not confirm.
  if (Key == VK_RETURN && Unit14::lk == VK_RETURN) return Panel2Click(this);
  if (Key == VK_ESCAPE && Unit14::lk == VK_ESCAPE) return Panel1Click(this);
  const Row r = row(Unit14::selp);
  // An empty result leaves the value alone and skips the repaint.
  if (const auto v = ui::force_key_value(r.min, r.max, Key)) {
    r.cur = *v;
    Unit14::RepaintPB2();
  }
}

void TForm14::Image1MouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int) {
  // The bar under the pointer is changed without touching selp, so the arrow keys stay on the row
  // selected before.
  const int i = Sender == Image2 ? 1 : Sender == Image3 ? 2 : 0;
  const Row r = row(i);
  r.cur = ui::bar_value(X, static_cast<TImage*>(Sender)->Width, r.min, r.max);
  Unit14::RepaintPB2();
}

void TForm14::Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  if (Shift.Contains(ssLeft)) Image1MouseDown(Sender, mbLeft, Shift, X, Y);
}

void TForm14::Panel3MouseDown(TObject* Sender, TMouseButton, TShiftState Shift, int, int) {
  Unit14::selp = (Sender == Panel5 || Sender == Panel6) ? 1 : (Sender == Panel7 || Sender == Panel8) ? 2 : 0;
  // FormKeyDown takes the key by reference, hence a variable. It steps row selp, so the row is
  // chosen first: Panel6 selects row 1 and raises cur2.
  WORD key = (Sender == Panel3 || Sender == Panel5 || Sender == Panel7) ? VK_LEFT : VK_RIGHT;
  FormKeyDown(this, key, Shift);
}

void TForm14::Panel1Click(TObject*) { ModalResult = mrCancel; }
void TForm14::Panel2Click(TObject*) { ModalResult = mrOk; }
