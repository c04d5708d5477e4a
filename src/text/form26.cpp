// TForm26: the font view: pages 0..255 and the sample page, zoom, labels, copy on Enter.
#include "text/form26.h"
#include "text/make_control.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "text/mlfont.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit26 {
platform::LateForm<TForm26> Form26;
int cursym = 256;
int curzoom = 1;
int FC = 0, BC = 0;
TColor RFC = 0, RBC = 0xFFFFFF;
}  // namespace Unit26

namespace {
using text::make_control;
AnsiString gr(int id) { return ui::gr_text(id); }

// The sample page's three lines.
const AnsiString& sample_line(int i) {
  static const AnsiString lines[3] = {"ABCabc", AnsiString::FromUtf8("АБВабв"), "1234567890"};
  return lines[i];
}

// Sizes the bitmap to the text first, then fills it with the background and prints in the ink
// colour. FormShow calls it twice for the same page, so the shown picture and the hidden copy
// match in size and differ only in colours.
void draw_page(TBitmap& b, TColor ink, TColor back) {
  const int h = mlfont::Gheight();
  if (Unit26::cursym >= 256) {
    const int gap = mlfont::GetHorInt();
    int w = 0;
    // The bitmap is as wide as the longest of the three lines, measured with the same gap that
    // Print2G gets below; the two must agree for the text to fit.
    for (int i = 0; i < 3; ++i) w = std::max(w, mlfont::Glen(sample_line(i), false, true, 1, gap));
    b.SetSize(std::max(0, w), 3 * h);
    for (int y = 0; y < b.Height; ++y) std::fill_n(b.row32(y), int(b.Width), platform::pixel_of(back));
    mlfont::Print2G(&b, sample_line(0) + "\r" + sample_line(1) + "\r" + sample_line(2), 0, 0, false, gap, 0, 1, true, ink);
  } else {
    const AnsiString ch(static_cast<char>(Unit26::cursym));
    b.SetSize(std::max(0, mlfont::Glen(ch, false, false, 1, 0)), h);
    for (int y = 0; y < b.Height; ++y) std::fill_n(b.row32(y), int(b.Width), platform::pixel_of(back));
    mlfont::Print2G(&b, ch, 0, 0, false, 0, 0, 1, false, ink);
  }
  b.changed();
}
}  // namespace

// Handlers are attached after the controls exist, because centre() and FormShow use Image1,
// lower_bar and the panels without a null check. Captions taken from gr() are left to FormShow,
// and the Top of 290 is provisional: centre() sets it again.
TForm26::TForm26(TComponent* AOwner) : TForm(AOwner) {
  ClientWidth = 520;
  ClientHeight = 360;
  Color = clGray;
  KeyPreview = true;
  Image1 = make_control<TImage>(this, 10, 10, 1, 1);
  Image1->Stretch = true;
  Image2 = make_control<TImage>(this, 0, 0, 1, 1);
  Image2->Visible = false;
  lower_bar = make_control<TPanel>(this, 0, 320, 520, 40);
  lower_bar->Align = alBottom;
  Label1 = make_control<TLabel>(lower_bar, 8, 4, 140, 16);
  Label2 = make_control<TLabel>(lower_bar, 8, 20, 140, 16);
  Label3 = make_control<TLabel>(lower_bar, 150, 4, 120, 16);
  Label4 = make_control<TLabel>(lower_bar, 150, 20, 60, 16);
  prev_panel = make_control<TPanel>(this, 10, 290, 40, 26);
  prev_panel->Caption = "<";
  next_panel = make_control<TPanel>(this, 56, 290, 40, 26);
  next_panel->Caption = ">";
  zoom_out_panel = make_control<TPanel>(this, 102, 290, 130, 26);
  zoom_in_panel = make_control<TPanel>(this, 236, 290, 130, 26);
  copy_panel = make_control<TPanel>(lower_bar, 270, 6, 120, 28);
  return_panel = make_control<TPanel>(lower_bar, 394, 6, 100, 28);
  f2_panel = make_control<TPanel>(this, 372, 290, 40, 26);
  f2_panel->Caption = "F2";
  const auto down = [](TPanel* p, std::function<void()> f) {
    p->OnMouseDown = [f](TObject*, TMouseButton, TShiftState, int, int) { f(); };
  };
  down(prev_panel, [this] { step_page(-1); });
  down(next_panel, [this] { step_page(+1); });
  down(zoom_out_panel, [this] { step_zoom(-1); });
  down(zoom_in_panel, [this] { step_zoom(+1); });
  copy_panel->OnClick = [this](TObject*) { ModalResult = mrOk; };
  return_panel->OnClick = [this](TObject*) { ModalResult = mrCancel; };
  f2_panel->OnClick = [this](TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; };
  OnShow = platform::method(this, &TForm26::FormShow);
  OnKeyDown = platform::method(this, &TForm26::FormKeyDown);
  OnResize = [this](TObject*) { centre(); };
}

// The pages form a ring of 257: a step back from 0 lands on the sample page, and a step forward
// from 256 gives 257, which becomes 0.
void TForm26::step_page(int d) {
  Unit26::cursym += d;
  if (Unit26::cursym < 0) Unit26::cursym = 256;
  if (Unit26::cursym > 256) Unit26::cursym = 0;
  FormShow(this);
}

void TForm26::step_zoom(int d) {
  // Stays at 1 when stepped lower, since a factor of 0 would leave the image control without a
  // size.
  Unit26::curzoom = std::max(1, Unit26::curzoom + d);
  FormShow(this);
}

void TForm26::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  const bool ctrl = Lg::IsPushed(VK_CONTROL) || Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_LEFT: step_page(-1); break;
    case VK_RIGHT: step_page(+1); break;
    case VK_RETURN: ModalResult = mrOk; break;
    case VK_ESCAPE: ModalResult = mrCancel; break;
    case VK_F2: WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; break;
    case VK_OEM_MINUS: case VK_SUBTRACT:
      // Without Ctrl the key keeps its value and passes on; handled keys reach the end, where Key
      // = 0 marks them as consumed.
      if (!ctrl) return;
      step_zoom(-1);
      break;
    case VK_OEM_PLUS: case VK_ADD:
      if (!ctrl) return;
      step_zoom(+1);
      break;
    default: return;
  }
  Key = 0;
}

// With the constructor's sizes the panels go to 360 - 40 - 26 - 4 = 290, just above the lower bar.
// A picture wider than the form gets a negative Left, so both sides are cut equally.
void TForm26::centre() {
  Image1->Left = int(ClientWidth) / 2 - int(Image1->Width) / 2;
  Image1->Top = (int(ClientHeight) - int(lower_bar->Height) - int(prev_panel->Height)) / 2 - int(Image1->Height) / 2;
  const int y = int(ClientHeight) - int(lower_bar->Height) - int(prev_panel->Height) - 4;
  for (TPanel* p : {prev_panel, next_panel, zoom_out_panel, zoom_in_panel, f2_panel}) p->Top = y;
}

void TForm26::FormShow(TObject*) {
  Caption = gr(288);
  zoom_out_panel->Caption = gr(303);
  zoom_in_panel->Caption = gr(304);
  copy_panel->Caption = gr(247);
  return_panel->Caption = gr(250);
  // Without a loaded font only the captions above are refreshed; the pictures and the four labels
  // stay as they were.
  if (!mlfont::FontLoaded) return;
  TBitmap* shown = Image1->Picture->Bitmap;
  draw_page(*shown, Unit26::RFC, Unit26::RBC);
  // The bitmap keeps one pixel per font pixel and only the stretched control grows: an 8 x 16
  // glyph at zoom 3 fills 24 x 48, while Label3 still reports 8x16. centre() must follow, as it
  // reads the new size.
  Image1->Width = shown->Width * Unit26::curzoom;
  Image1->Height = shown->Height * Unit26::curzoom;
  Image1->Repaint();
  centre();
  Label2->Caption = gr(306) + IntToStr(Unit26::curzoom);
  if (Unit26::cursym >= 256) {
    Label1->Caption = gr(317);
    Label3->Caption = "";
    Label4->Caption = "";
  } else {
    Label1->Caption = gr(305) + IntToStr(Unit26::cursym) + "/255";
    Label3->Caption = gr(307) + IntToStr(shown->Width) + "x" + IntToStr(mlfont::Gheight());
    // Codes 176..223 are shown as their own byte in the OEM character set, while the rest go
    // through FStr and the Russian one, so each branch has to set Charset again.
    if (Unit26::cursym >= 176 && Unit26::cursym <= 223) {
      Label4->Font->Charset = OEM_CHARSET;
      Label4->Caption = AnsiString(static_cast<char>(Unit26::cursym));
      Label4->Width = 40;
    } else {
      Label4->Font->Charset = RUSSIAN_CHARSET;
      const AnsiString s = mlfont::FStr(Unit26::cursym);
      Label4->Caption = s;
      Label4->Width = s.IsEmpty() ? 0 : 40;
    }
  }
  draw_page(*Image2->Picture->Bitmap, TColor(Unit26::FC), TColor(Unit26::BC));
}
