// TForm3: construction of the palette window, showing it, its OK and Cancel, the keys common to
// all pages, the page marker and the repaint that every handler ends with.
#include "imaging/form3.h"

#include <algorithm>
#include <cstdio>

#include "canvas/unit1_globals.h"
#include "core/pascal.h"
#include "core/uni_palette.h"
#include "imaging/palette_edits_kernel.h"
#include "imaging/rainbow_tables.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit3 {
platform::LateForm<TForm3> Form3;

// The flag flips first, because the label and the repaint both read it: RepaintPalette takes the
// current cell from FC or BC by FCsel.
void ChangeFC() {
  FCsel = !FCsel;
  Form3->Label1->Caption = ui::gr_text(FCsel ? 20 : 21);
  Form3->Label1->Font->Color = FCsel ? clRed : clBlue;
  Form3->RepaintPalette();
}
}  // namespace Unit3

namespace {
// Size of the page control. The column with the label, marker and buttons is placed relative to
// it, to the right of the pages.
constexpr int kPagesW = 520, kPagesH = 432;

// "D = 441.6": the distance of two colours to a tenth, cut off.
AnsiString distance_text(TColor a, TColor b) {
  // The distance comes as whole tenths, so 4416 splits into 441 and 6 and no floating point is
  // needed.
  const int t = imaging::distance_tenths(imaging::rgb_of(std::uint32_t(a)), imaging::rgb_of(std::uint32_t(b)));
  return "D = " + IntToStr(t / 10) + "." + IntToStr(t % 10);
}
// "FC: 12 (FF8000)": the text id, the index and the entry's colour as RRGGBB.
AnsiString entry_text(int text_id, int index) {
  const TColor c = Unit3::GetPalCol(true, index);
  char hex[8];
  // A TColor keeps red in its lowest byte, so printing it whole would give BBGGRR. Taken channel
  // by channel, 0x0080FF comes out as FF8000; six digits and the terminator fit the buffer.
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return ui::gr_text(text_id) + ": " + IntToStr(index) + " (" + hex + ")";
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
  create_grid_page();
  create_spectrum_page();
  create_rgb_page();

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
  Panel1->Parent = this;
  Panel2 = ui::add_button_panel(this, kPagesW + 16, kPagesH - 28, 106, 30, 18);
  Panel2->Parent = this;
  // These two are never seen: they carry the modal results, and the panels and the Enter and
  // Escape keys act through their Click.
  BitBtn1 = new TButton(this);
  BitBtn1->ModalResult = mrOk;
  BitBtn1->Visible = false;
  BitBtn2 = new TButton(this);
  BitBtn2->ModalResult = mrCancel;
  BitBtn2->Visible = false;
  ColorDialog1 = new TColorDialog(this);
  // Called by hand to set krx, the marker and the first picture. It must follow the creation of
  // the pages, labels and shapes, since it writes to them.
  PageControl1Change(PageControl1);

  OnShow = platform::method(this, &TForm3::FormShow);
  OnKeyPress = platform::method(this, &TForm3::FormKeyPress);
  OnKeyDown = platform::method(this, &TForm3::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm3::FormKeyUp);
  PageControl1->OnChange = platform::method(this, &TForm3::PageControl1Change);
  Panel1->OnClick = platform::method(this, &TForm3::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm3::Panel2Click);
  Label1->OnClick = platform::method(this, &TForm3::Label1Click);
}

void TForm3::FormShow(TObject*) {
  DoubleBuffered = true;
  PageControl1->DoubleBuffered = true;
  // Set on each show rather than in the constructor, because the mode may differ from one show to
  // the next.
  Panel17->Visible = Unit3::OldMode;
  RepaintPalette();
}

// The numbers cross over: Panel1 is Cancel and clicks BitBtn2, Panel2 is OK and clicks BitBtn1.
void TForm3::Panel1Click(TObject*) { BitBtn2->Click(); }
void TForm3::Panel2Click(TObject*) { BitBtn1->Click(); }
void TForm3::Label1Click(TObject*) { Unit3::ChangeFC(); }

// The marker is decoration: two dots beside the OK column that follow the page.
void TForm3::place_page_marker(int page) {
  // The dots drift apart as they move right: their offsets are 0 and 3 on page 0, 15 and 20 on
  // page 1, 30 and 38 on page 2.
  const int x = 60 * page;
  Shape2->SetBounds(kPagesW + 30 + x / 4, 120, 10, 10);
  Shape3->SetBounds(kPagesW + 30 + (x + 10 * page + 12) / 4, 120, 10, 10);
}

void TForm3::PageControl1Change(TObject*) {
  // Keeps krx equal to the page shown; it runs ahead only while Ctrl with Left or Right is
  // choosing another.
  Unit3::krx = PageControl1->ActivePageIndex;
  place_page_marker(Unit3::krx);
  RepaintPalette();
}

TImage* TForm3::add_page_image(TTabSheet* page, int left, int top, int w, int h) {
  auto* img = new TImage(this);
  img->Parent = page;
  img->SetBounds(left, top, w, h);
  img->Cursor = crHandPoint;
  return img;
}

TCanvas* TForm3::cleared_canvas(TImage* img) {
  TBitmap* b = img->Picture->Bitmap;
  // With the bitmap as large as the control, drawing coordinates match the control's own. The
  // returned canvas belongs to the image's bitmap, so the caller does not free it.
  b->SetSize(img->Width, img->Height);
  TCanvas* c = b->Canvas;
  c->Pen->Width = 1;
  c->Brush->Style = bsSolid;
  c->Brush->Color = Lg::formback;
  c->FillRect(TRect(0, 0, b->Width, b->Height));
  return c;
}

bool TForm3::IsUniPal() {
  core::Palette768 pal{};
  // The copy is not bounds-checked: Palette must not be longer than pal. A shorter one would leave
  // zeros at the end.
  std::copy(Unit3::Palette.begin(), Unit3::Palette.end(), pal.begin());
  return core::is_uni_palette(pal, Unit1::unipalcc);
}

void TForm3::RepaintPalette() {
  // Pending messages are handled first, so other handlers may run here; the shared state is read
  // only afterwards.
  Application->ProcessMessages();
  // The spectrum is usable outside OldMode, and in OldMode only while the palette passes IsUniPal.
  Unit3::senab = !Unit3::OldMode || IsUniPal();
  const int current = Unit3::FCsel ? Unit3::FC : Unit3::BC;
  if (Unit3::SelStep == -1) {   // no range: "the range" is the current cell
    // The grid has 16 cells a row, so index 37 is column 5, row 2.
    Unit3::sx1 = Unit3::sx2 = current % 16;
    Unit3::sy1 = Unit3::sy2 = current / 16;
  }
  const int page = PageControl1->ActivePageIndex;
  // RFC and RBC are refreshed before anything shows them: from the spectrum positions on page 1,
  // from the palette on page 0. The RGB page keeps the values they already have.
  if (page == 1 && Unit3::senab) take_spectrum_colours();
  if (page == 0) {
    Unit3::RFC = Unit3::GetPalCol(true, Unit3::FC);
    Unit3::RBC = Unit3::GetPalCol(true, Unit3::BC);
  }
  // Set before the drawing, because the grid page paints these texts into its image.
  Label5->Caption = entry_text(20, Unit3::FC);
  Label6->Caption = entry_text(21, Unit3::BC);
  switch (page) {
    case 0: draw_grid(); break;
    case 1: draw_spectrum(); break;
    default: draw_rgb(); break;
  }
  const AnsiString d = distance_text(Unit3::RFC, Unit3::RBC);
  Label7->Caption = d;
  Label8->Caption = d;
  Label9->Caption = d;
}

void TForm3::FormKeyPress(TObject*, char& Key) {
  if (Key == 13) BitBtn1->Click();
  else if (Key == 27) BitBtn2->Click();
}

void TForm3::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  const bool ctrl = Shift.Contains(ssCtrl);
  // The four arrow codes are consecutive: left, up, right, down.
  const bool arrow = Key >= VK_LEFT && Key <= VK_DOWN;
  if (Key == VK_SPACE) {
    Unit3::ChangeFC();
    return;
  }
  if (ctrl && (Key == VK_LEFT || Key == VK_RIGHT)) {
    // Only the choice and the marker move now; the page itself changes when Ctrl is released. The
    // floored remainder wraps Left from page 0 to 2, where plain % would give -1.
    Unit3::krx = core::floored_mod(Unit3::krx + (Key == VK_LEFT ? -1 : 1), 3);
    place_page_marker(Unit3::krx);
    return;
  }
  switch (PageControl1->ActivePageIndex) {
    case 0:
      // Keys call the panels' own mouse handlers as a left click at 0, 0, so both ways share one
      // path.
      if (arrow && !ctrl) move_grid_cell(Key);
      else if (Key == 'Z' && !ctrl) Panel27MouseDown(Panel27, mbLeft, Shift, 0, 0);
      else if (Key == VK_DELETE) Panel26MouseDown(Panel26, mbLeft, Shift, 0, 0);
      else if (ctrl && Key == 'X') Panel23MouseDown(Panel23, mbLeft, Shift, 0, 0);
      else if (ctrl && Key == 'C') Panel24MouseDown(Panel24, mbLeft, Shift, 0, 0);
      else if (ctrl && Key == 'V') Panel25MouseDown(Panel25, mbLeft, Shift, 0, 0);
      else if (ctrl && Key == 'O') loadpal1Click(this);
      else if (ctrl && Key == 'S') savepal1Click(this);
      else if (ctrl && Key == 'E') Panel30MouseDown(Panel30, mbLeft, Shift, 0, 0);
      break;
    case 1:
      if (arrow && !ctrl) spectrum_key_down(Key);
      break;
    default: rgb_key_down(Key, Shift); break;
  }
}

void TForm3::FormKeyUp(TObject*, WORD& Key, TShiftState Shift) {
  // Releasing an arrow stops the spectrum's key repeat, whichever page is showing.
  if (Key >= VK_LEFT && Key <= VK_DOWN) Timer1->Enabled = false;
  if (Key == VK_CONTROL) {
    PageControl1->ActivePageIndex = Unit3::krx;
    // Setting the page index from code does not raise OnChange, so the handler is called directly.
    // If no other page was chosen, this just repaints the current one.
    PageControl1Change(PageControl1);
    return;
  }
  const int page = PageControl1->ActivePageIndex;
  // X acts on release and without Ctrl, since Ctrl+X is cut and runs on key down.
  if (page == 0 && Key == 'X' && !Shift.Contains(ssCtrl)) Panel17MouseDown(Panel17, mbLeft, Shift, 0, 0);
  else if (page == 2) rgb_key_up(Key);
}
