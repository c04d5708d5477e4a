// TForm5: the tool picker: the grid, hover choice, wrapping arrow keys, mouse-up confirm and the
// batch preset.
#include "ui/form5.h"

#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/image_list.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/dialog_values.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/picker_icons.h"

namespace Unit5 {
// Draws a grid of 15 icons and lets the user choose one by hovering or with the arrow keys. The
// chosen item lives in the hidden SpinEdit1: the mouse and key handlers change it and then call
// Reptools(false) to move the frame and the name. curmod selects the icon list, the names and the
// title, so it has to be set before the form shows, when FormShow paints the whole grid. While
// clicko is set, FormPaint stores effnum and confirms without user input.
platform::LateForm<TForm5> Form5;
std::int32_t curmod = 0;
bool clicko = false;
std::int32_t effnum = 0;
}  // namespace Unit5

namespace {
constexpr int kCell = 40, kColumns = 5, kRows = 3;
constexpr TColor kKey = clFuchsia;   // transparent colour of the drawn icons

// Draws the icons one after another on a single scratch bitmap; position i in the list is the item
// number that Reptools passes to Draw.
TImageList* icon_list(TForm5* f, int mode) {
  auto* list = new TImageList(f);
  list->Width = ui::kPickerIcon;
  list->Height = ui::kPickerIcon;
  TBitmap* bmp = Lg::TBC();
  bmp->Width = ui::kPickerIcon;
  bmp->Height = ui::kPickerIcon;
  for (int i = 0; i < kColumns * kRows; ++i) {
    // The full refill removes the previous icon, and AddMasked makes what stays in this colour
    // transparent.
    bmp->Canvas->Brush->Color = kKey;
    bmp->Canvas->Brush->Style = bsSolid;
    bmp->Canvas->FillRect(TRect(0, 0, ui::kPickerIcon, ui::kPickerIcon));
    ui::draw_picker_icon(bmp->Canvas, mode, i);
    list->AddMasked(bmp, kKey);
  }
  Lg::fo(bmp);
  return list;
}

TImage* window_icon(TForm5* f, TImageList* list) {
  auto* im = new TImage(f);
  im->SetBounds(0, 0, 32, 32);
  im->Visible = false;
  TBitmap* bmp = Lg::TBC();
  list->GetBitmap(0, bmp);
  im->Picture->Bitmap = bmp;
  Lg::fo(bmp);
  return im;
}

// A mode other than 1 or 2 reads as drawing tools, the same fallback as in mode_list and FormShow.
void item_name(int mode, int item, AnsiString& s) {
  if (mode == 1) Lg::EF(item, s);
  else if (mode == 2) Lg::SL(item, s);
  else Lg::TL(item, s);
}
}  // namespace

TForm5::TForm5(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 214, 204);
  BorderIcons = TBorderIcons() << biSystemMenu;
  Caption = "tools";
  Image1 = new TImage(this);
  Image1->SetBounds(8, 0, kCell * kColumns, kCell * kRows);
  Label1 = new TLabel(this);
  Label1->AutoSize = false;
  Label1->Alignment = taCenter;
  Label1->SetBounds(8, 128, 201, 17);
  Label1->Font->Height = -12;
  Label1->Font->Style = TFontStyles() << fsBold;
  ImageList2 = icon_list(this, 0);
  ImageList4 = icon_list(this, 1);
  ImageList3 = icon_list(this, 2);
  Image3 = window_icon(this, ImageList2);
  Image4 = window_icon(this, ImageList4);
  Image5 = window_icon(this, ImageList3);
  SpinEdit1 = new TSpinEdit(this);
  SpinEdit1->Visible = false;
  // Equal bounds switch off the spin edit's range check, so items up to 14 are accepted although
  // the maximum says 0.
  SpinEdit1->MinValue = 0;
  SpinEdit1->MaxValue = 0;
  ui::add_bottom_strip(this, 149, 176);
  Panel1 = ui::add_button_panel(this, 8, 159, 97, 36, 16);
  Panel2 = ui::add_button_panel(this, 112, 159, 97, 36, 32);

  OnShow = platform::method(this, &TForm5::FormShow);
  OnPaint = platform::method(this, &TForm5::FormPaint);
  OnKeyDown = platform::method(this, &TForm5::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm5::FormKeyUp);
  Image1->OnMouseMove = platform::method(this, &TForm5::Image1MouseMove);
  Image1->OnMouseUp = platform::method(this, &TForm5::Image1MouseUp);
  Panel1->OnClick = platform::method(this, &TForm5::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm5::Panel2Click);
}

// Arms the preset; the choice itself happens in FormPaint, and nothing in this class clears clicko
// afterwards.
void TForm5::ClickOn(int n) {
  Unit5::clicko = true;
  Unit5::effnum = n;
}

// A preset confirms at the first paint, so a queued answer belongs to the next window.
bool TForm5::closes_by_itself() const { return Unit5::clicko; }

TImageList* TForm5::mode_list() const {
  return Unit5::curmod == 1 ? ImageList4 : Unit5::curmod == 2 ? ImageList3 : ImageList2;
}

void TForm5::Reptools(bool repb) {
  TCanvas* c = Image1->Canvas;
  if (repb) {
    c->Brush->Color = Lg::formback;
    c->Brush->Style = bsSolid;
    c->FillRect(TRect(0, 0, Image1->Width, Image1->Height));
  }
  const int chosen = SpinEdit1->Value;
  c->Brush->Style = bsClear;
  c->Pen->Width = 2;
  for (int r = 0; r < kRows; ++r) {
    for (int col = 0; col < kColumns; ++col) {
      // Item 7 is row 1, column 2: its cell starts at (80, 40), its frame runs from (82, 42) to
      // (117, 77) and its icon is drawn at (84, 44).
      const int x = kCell * col, y = kCell * r, item = r * kColumns + col;
      if (repb) mode_list()->Draw(c, x + 4, y + 4, item);
      // The other frames are drawn in the background colour, which erases the old choice without
      // redrawing the icons.
      c->Pen->Color = item == chosen ? RGB(255, 170, 0) : Lg::formback;
      c->Polyline({TPoint(x + 2, y + 2), TPoint(x + 37, y + 2), TPoint(x + 37, y + 37),
                   TPoint(x + 2, y + 37), TPoint(x + 2, y + 2)});
    }
  }
  c->Pen->Width = 1;
  c->Brush->Style = bsSolid;
  Image1->Repaint();
  AnsiString name = Label1->Caption;
  item_name(Unit5::curmod, chosen, name);
  Label1->Caption = name;
}

void TForm5::FormShow(TObject*) {
  for (TImageList* list : {ImageList2, ImageList3, ImageList4}) list->BkColor = Lg::formback;
  static constexpr int kTitles[3] = {24, 31, 30};
  AnsiString s;
  Lg::GR(kTitles[Unit5::curmod == 1 ? 1 : Unit5::curmod == 2 ? 2 : 0], s);
  Caption = s;
  mode_list()->GetIcon(0, Icon);   // the mode's first icon, as Image3, Image4 or Image5 hold it
  Reptools(true);
}

void TForm5::FormPaint(TObject*) {
  if (!Unit5::clicko) return;
  // Waiting messages run first, so a mouse move among them cannot replace the preset item stored
  // next.
  Application->ProcessMessages();
  SpinEdit1->Value = Unit5::effnum;
  ModalResult = mrOk;
}

void TForm5::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // The arrow codes are consecutive, left 37, up 38, right 39 and down 40, so one range test
  // covers them.
  if (Key < VK_LEFT || Key > VK_DOWN) return;
  SpinEdit1->Value = ui::picker_move(SpinEdit1->Value, Key);
  Reptools(false);
}

void TForm5::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // No key-up guard: an Enter released here confirms even if it went down elsewhere.
  if (Key == VK_RETURN) Panel2Click(this);
  else if (Key == VK_ESCAPE) Panel1Click(this);
}

void TForm5::Image1MouseMove(TObject*, TShiftState, int X, int Y) {
  if (X < 0 || Y < 0 || X >= kCell * kColumns || Y >= kCell * kRows) return;
  // At X 95, Y 50 this is row 1, column 2, item 7; the last pixel, 199 by 119, gives 14. The check
  // above has to come first, because -5 / 40 is 0 and would count as the first column.
  const int item = (Y / kCell) * kColumns + X / kCell;
  if (item == SpinEdit1->Value) return;
  SpinEdit1->Value = item;
  Reptools(false);
}

void TForm5::Image1MouseUp(TObject* Sender, TMouseButton, TShiftState Shift, int X, int Y) {
  if (X < 0 || Y < 0 || X >= kCell * kColumns || Y >= kCell * kRows) return;
  // Takes the cell under the pointer first, so the release confirms what it points at even if no
  // move event came before.
  Image1MouseMove(Sender, Shift, X, Y);
  Panel2Click(this);
}

void TForm5::Panel1Click(TObject*) { ModalResult = mrCancel; }
void TForm5::Panel2Click(TObject*) { ModalResult = mrOk; }
