// TForm3: construction of the palette window, showing it, its OK and Cancel and the common keys.
#include "imaging/form3.h"

#include "imaging/unit3_globals.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit3 {
TForm3* Form3 = nullptr;

void ChangeFC() {
  FCsel = !FCsel;
  Form3->Label1->Caption = ui::gr_text(FCsel ? 20 : 21);
  Form3->Label1->Font->Color = FCsel ? clRed : clBlue;
  Form3->RepaintPalette();
}
}  // namespace Unit3

namespace {

constexpr int kPagesW = 520, kPagesH = 432;

// A grid-page button: white, with the caption of text id.
TPanel* grid_button(TForm3* f, int top, int text_id) {
  TPanel* p = ui::add_button_panel(f, 345, top, 160, 26, text_id);
  p->Parent = f->TabSheet1;
  p->Alignment = taLeftJustify;
  return p;
}

}  // namespace

TForm3::TForm3(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, kPagesW + 130, kPagesH + 16);
  Caption = ui::gr_text(8);

  PageControl1 = new TPageControl(this);
  PageControl1->Parent = this;
  PageControl1->SetBounds(8, 8, kPagesW, kPagesH);
  TabSheet1 = new TTabSheet(this);
  TabSheet1->PageControl = PageControl1;
  TabSheet1->Caption = ui::gr_text(22);
  TabSheet2 = new TTabSheet(this);
  TabSheet2->PageControl = PageControl1;
  TabSheet2->Caption = ui::gr_text(23);
  TabSheet3 = new TTabSheet(this);
  TabSheet3->PageControl = PageControl1;
  TabSheet3->Caption = "RGB";
  PageControl1->ActivePageIndex = 0;

  Image1 = new TImage(this);
  Image1->Parent = TabSheet1;
  Image1->SetBounds(4, 4, 333, 376);
  Image1->Cursor = crHandPoint;
  Label9 = ui::add_text_label(this, TabSheet1, 8, 384, AnsiString(), 13, true);
  Label5 = new TLabel(this);
  Label5->Visible = false;
  Label6 = new TLabel(this);
  Label6->Visible = false;

  Panel23 = grid_button(this, 4, 763);
  Panel24 = grid_button(this, 34, 764);
  Panel25 = grid_button(this, 64, 765);
  Panel26 = grid_button(this, 94, 766);
  Panel27 = grid_button(this, 124, 767);
  Panel30 = grid_button(this, 170, 768);
  Panel28 = grid_button(this, 216, 769);
  Panel29 = grid_button(this, 246, 770);
  Panel17 = grid_button(this, 292, 362);
  Panel17->Color = clWhite;

  Label1 = ui::add_text_label(this, this, kPagesW + 30, 40, ui::gr_text(20), 40, true, clRed);
  Label1->Cursor = crHandPoint;
  Label2 = ui::add_text_label(this, this, kPagesW + 30, 92, ui::gr_text(19), 13, false);
  Shape2 = new TShape(this);
  Shape2->Parent = this;
  Shape2->Shape = stEllipse;
  Shape2->Brush->Color = RGB(48, 111, 160);
  Shape3 = new TShape(this);
  Shape3->Parent = this;
  Shape3->Shape = stEllipse;
  Shape3->Brush->Color = RGB(203, 235, 197);

  Panel1 = ui::add_button_panel(this, kPagesW + 16, kPagesH - 64, 106, 30, 16);
  Panel2 = ui::add_button_panel(this, kPagesW + 16, kPagesH - 28, 106, 30, 18);
  BitBtn1 = new TButton(this);
  BitBtn1->ModalResult = mrOk;
  BitBtn1->Visible = false;
  BitBtn2 = new TButton(this);
  BitBtn2->ModalResult = mrCancel;
  BitBtn2->Visible = false;
  ColorDialog1 = new TColorDialog(this);
  PageControl1Change(PageControl1);

  OnShow = platform::method(this, &TForm3::FormShow);
  OnKeyPress = platform::method(this, &TForm3::FormKeyPress);
  OnKeyDown = platform::method(this, &TForm3::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm3::FormKeyUp);
  PageControl1->OnChange = platform::method(this, &TForm3::PageControl1Change);
  Image1->OnMouseDown = platform::method(this, &TForm3::Image1MouseDown);
  Image1->OnDblClick = platform::method(this, &TForm3::Image1DblClick);
  Panel17->OnMouseDown = platform::method(this, &TForm3::Panel17MouseDown);
  Panel1->OnClick = platform::method(this, &TForm3::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm3::Panel2Click);
  Label1->OnClick = platform::method(this, &TForm3::Label1Click);
}

void TForm3::FormShow(TObject*) {
  DoubleBuffered = true;
  PageControl1->DoubleBuffered = true;
  Panel17->Visible = Unit3::OldMode;
  RepaintPalette();
}

void TForm3::Panel1Click(TObject*) { BitBtn2->Click(); }
void TForm3::Panel2Click(TObject*) { BitBtn1->Click(); }
void TForm3::Label1Click(TObject*) { Unit3::ChangeFC(); }

void TForm3::PageControl1Change(TObject*) {
  const int page = PageControl1->ActivePageIndex;
  Unit3::krx = page;
  const int x = 60 * page;
  Shape2->SetBounds(kPagesW + 30 + x / 4, 120, 10, 10);
  Shape3->SetBounds(kPagesW + 30 + (x + 10 * page + 12) / 4, 120, 10, 10);
  RepaintPalette();
}

void TForm3::FormKeyPress(TObject*, char& Key) {
  if (Key == 13) BitBtn1->Click();
  else if (Key == 27) BitBtn2->Click();
}

void TForm3::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (Key == 32) {
    Unit3::ChangeFC();
    return;
  }
  const bool arrow = Key >= 37 && Key <= 40;
  if (arrow && !Shift.Contains(ssCtrl) && PageControl1->ActivePageIndex == 0) move_grid_cell(Key);
}

void TForm3::FormKeyUp(TObject*, WORD& Key, TShiftState Shift) {
  if (Key == 'X' && !Shift.Contains(ssCtrl) && PageControl1->ActivePageIndex == 0)
    Panel17MouseDown(Panel17, mbLeft, Shift, 0, 0);
}
