// TForm16: the channel exchange dialog: rows of sources chosen by keys and arrows.
#include "ui/form16.h"

#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/dialog_values.h"
#include "ui/lg.h"
#include "ui/unit9_painters.h"

namespace Unit16 {
// Chooses one source index for each of three rows and shows its name in the row's box. The indexes
// live in the Unit16 variables, which the key handler changes and RepaintPB3 reads back to redraw
// all rows. A click on a box is translated into a Left or Right key press, so stepping is done in
// one place. No drawing happens in the constructor and no show handler is set there, so RepaintPB3
// must run before the boxes can show names.
platform::LateForm<TForm16> Form16;
std::int32_t min1 = 0, cur1 = 0, max1 = 7, min2 = 0, cur2 = 1, max2 = 7, min3 = 0, cur3 = 2, max3 = 7;
std::int32_t selp = 0;
std::uint16_t lk = 0;
}  // namespace Unit16

namespace {
// Returns a reference so that callers can assign to it; rows other than 1 and 2 give cur1.
std::int32_t& source(int row) {
  return row == 1 ? Unit16::cur2 : row == 2 ? Unit16::cur3 : Unit16::cur1;
}
// Index -1 asks excha for the number of sources as text instead of a name; 8 is used if that text
// is not a number.
int source_count() {
  AnsiString s;
  Lg::excha(-1, s);
  return StrToIntDef(s, 8);
}
}  // namespace

void Unit16::RepaintPB3() {
  TImage* rows[3] = {Form16->Image1, Form16->Image2, Form16->Image3};
  TLabel* labels[3] = {Form16->Label1, Form16->Label2, Form16->Label3};
  for (int i = 0; i < 3; ++i) {
    AnsiString name;
    Lg::excha(source(i), name);
    ui::draw_switch_box(rows[i]->Canvas, rows[i]->Width, rows[i]->Height, name, true);
    rows[i]->Repaint();
    labels[i]->Font->Color = i == selp ? clBlack : clGray;
  }
}

TForm16::TForm16(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 214, 203);
  BorderIcons = TBorderIcons() << biSystemMenu;
  Caption = "exchan";
  const char* names[3] = {"R=", "G=", "B="};
  TLabel** labels[3] = {&Label1, &Label2, &Label3};
  TImage** rows[3] = {&Image1, &Image2, &Image3};
  for (int i = 0; i < 3; ++i) {
    const int top = 8 + 48 * i;
    TLabel* l = *labels[i] = new TLabel(this);
    l->SetBounds(8, top + 6, 38, 29);
    l->Font->Height = -24;
    l->Caption = names[i];
    TImage* im = *rows[i] = new TImage(this);
    im->SetBounds(48, top, 161, 41);
    im->OnMouseDown = platform::method(this, &TForm16::Image1MouseDown);
  }
  ui::add_bottom_strip(this, 147, 174);
  Panel1 = ui::add_button_panel(this, 8, 157, 97, 36, 16);
  Panel2 = ui::add_button_panel(this, 111, 157, 97, 36, 18);

  OnKeyDown = platform::method(this, &TForm16::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm16::FormKeyUp);
  Panel1->OnClick = platform::method(this, &TForm16::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm16::Panel2Click);
}

void TForm16::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  Unit16::lk = Key;
  if (Key == VK_UP || Key == VK_DOWN) Unit16::selp = ui::cycle(Unit16::selp, Key == VK_UP ? -1 : 1, 3);
  else if (Key == VK_LEFT || Key == VK_RIGHT)
    source(Unit16::selp) = ui::cycle(source(Unit16::selp), Key == VK_LEFT ? -1 : 1, source_count());
  else
    return;
  Unit16::RepaintPB3();
}

void TForm16::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // Requiring the last pressed key to match keeps the release of an Enter pressed in another
  // window from confirming.
  if (Key == VK_RETURN && Unit16::lk == VK_RETURN) Panel2Click(this);
  else if (Key == VK_ESCAPE && Unit16::lk == VK_ESCAPE) Panel1Click(this);
}

void TForm16::Image1MouseDown(TObject* Sender, TMouseButton, TShiftState Shift, int X, int) {
  auto* im = static_cast<TImage*>(Sender);
  WORD key = 0;
  // The end zones are as wide as the box is high. For 161 by 41, X from 0 to 40 steps back, 121
  // and above steps on, and 41 to 120 changes nothing, not even the selected row.
  if (X < im->Height) key = VK_LEFT;
  else if (X > im->Width - im->Height) key = VK_RIGHT;
  else return;   // between the arrows
  // Set before the call because FormKeyDown steps the row in selp.
  Unit16::selp = Sender == Image2 ? 1 : Sender == Image3 ? 2 : 0;
  FormKeyDown(this, key, Shift);
}

void TForm16::Panel1Click(TObject*) { ModalResult = mrCancel; }
void TForm16::Panel2Click(TObject*) { ModalResult = mrOk; }
