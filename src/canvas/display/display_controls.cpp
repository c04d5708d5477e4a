// TForm1: the controls of the canvas, the display switches and the drawing tools.
#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/locale_numbers.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/zoom_view.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace canvas {

// Builds the main form's controls in code and gives the small text and colour helpers that go with
// them. create_display_controls makes the status bar, the scrolled zoom view, two columns of
// toggle panels, the number labels, a timer, a menu and a file dialog, and wires their handlers to
// TForm1. A toggle panel keeps its state in its own colour, which make_switch sets and switch_on
// reads back. Some controls are just parented and placed here, so they must exist before the call.
int caption_int(const TLabel* label, int fallback) { return StrToIntDef(label->Caption.get(), fallback); }

AnsiString heading_text(int heading) {
  // Headings count hundredths of a degree, and dividing by 100.0 rather than 100 keeps the
  // fraction: 9050 becomes 90.5 before formatting.
  return platform::system_number(heading / 100.0, 1) + "\xB0";   // the degree sign of code page 1251
}

// The colour is the stored state, so repainting a switch for another purpose also changes what
// this returns.
bool switch_on(const TPanel* panel) { return panel->Color == Lg::flagon; }

AnsiString point_text(int x, int y) { return IntToStr(x) + ":" + IntToStr(y); }

}  // namespace canvas

namespace {
// A toggle panel captioned with text id (none when negative) and its shortcut as hint.
TPanel* make_switch(TForm1* f, int left, int top, int text_id, const char* hint, bool on) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->SetBounds(left, top, 64, 22);
  AnsiString caption;
  // A negative id skips the lookup and leaves the caption empty for the caller to fill in.
  if (text_id >= 0) Lg::GR(text_id, caption);
  p->Caption = caption;
  p->Hint = AnsiString(hint);
  p->ShowHint = true;
  p->Color = on ? Lg::flagon : Lg::flagoff;
  return p;
}

TLabel* make_number(TForm1* f, int left, int top, const char* caption) {
  auto* l = new TLabel(f);
  l->Parent = f;
  l->Left = left;
  l->Top = top;
  l->Caption = AnsiString(caption);
  return l;
}
}  // namespace

void TForm1::create_display_controls() {
  using platform::method;

  StatusBar1 = new TStatusBar(this);
  StatusBar1->Parent = this;
  const int widths[6] = {100, 70, 70, 200, 210, 140};
  for (int w : widths) StatusBar1->Panels->Add()->Width = w;

  ScrollBox1 = new TScrollBox(this);
  ScrollBox1->Parent = this;
  ScrollBox1->SetBounds(0, 0, 860, 660);
  ScrollBox1->Color = clBtnShadow;
  auto* view = new platform::ZoomView(ScrollBox1);
  view->OnShowPart = [this](const TRect& r) { compose_view_part(r, false); };
  // The lambda reads Unit1::imbm at each call instead of capturing it, so a bitmap put there later
  // is picked up.
  view->Source = [] { return static_cast<const TBitmap*>(Unit1::imbm); };   // shown in place
  Image1 = view;
  Image1->Name = "Image1";
  Image1->Parent = ScrollBox1;
  Image1->SetBounds(0, 0, 640, 480);
  Image1->Cursor = crCross;
  Image1->OnMouseDown = method(this, &TForm1::Image1MouseDown);
  Image1->OnMouseMove = method(this, &TForm1::Image1MouseMove);
  Image1->OnMouseUp = method(this, &TForm1::Image1MouseUp);

  Label20 = make_number(this, 872, 2, "");
  Label20->Caption = canvas::gr_text(44);
  // Image5 is not created here, and neither are Label19, Label5, Shape2 and Shape3; a null pointer
  // in one of them would fail at this stage.
  Image5->Parent = this;
  Image5->SetBounds(872, 18, 111, 111);
  Image5->Visible = true;

  // A switch is 64 wide, so the first column ends at 930 and leaves 4 pixels before the second.
  const int col = 866, col2 = 934;
  Panel3 = make_switch(this, col, 138, 27, "Shift+C", true);
  Panel10 = make_switch(this, col2, 138, 211, "Shift+F", false);
  Panel11 = make_switch(this, col, 164, 212, "Shift+V", false);
  Panel7 = make_switch(this, col2, 164, 187, "Shift+X", false);
  Panel5 = make_switch(this, col, 190, 33, "Shift+B", false);
  Panel14 = make_switch(this, col2, 190, 225, "Shift+G", false);
  Panel37 = make_switch(this, col, 216, 239, "Ctrl+K", false);
  Panel38 = make_switch(this, col2, 216, -1, "Ctrl+Alt+K", false);
  // This panel is a button, not a switch: its text and neutral colour must follow make_switch,
  // which sets both.
  Panel38->Caption = "...";
  Panel38->Color = clBtnFace;
  Panel37->OnClick = method(this, &TForm1::Panel37Click);
  Panel38->OnClick = method(this, &TForm1::Panel38Click);

  ZoomMinus = make_switch(this, col, 246, -1, "Ctrl+Minus", false);
  ZoomPlus = make_switch(this, col2 + 30, 246, -1, "Ctrl+Plus", false);
  ZoomMinus->Caption = "-";
  ZoomPlus->Caption = "+";
  ZoomMinus->Width = 30;
  ZoomPlus->Width = 30;
  ZoomMinus->Color = clBtnFace;
  ZoomPlus->Color = clBtnFace;
  ZoomMinus->OnMouseDown = method(this, &TForm1::ZoomMinusMouseDown);
  ZoomPlus->OnMouseDown = method(this, &TForm1::ZoomPlusMouseDown);
  for (TLabel* l : {Label19, Label5}) l->Parent = this;
  Label19->SetBounds(col + 50, 250, 20, 13);
  Label5->SetBounds(col, 276, 20, 13);
  Label12 = make_number(this, col, 296, "10");
  Label14 = make_number(this, col, 316, "50");
  Label33 = make_number(this, col, 336, "0");
  Label42 = make_number(this, col, 356, "640");
  Label43 = make_number(this, col2, 356, "480");

  Shape2->Parent = this;
  Shape2->SetBounds(col, 404, 40, 40);
  Shape3->Parent = this;
  Shape3->SetBounds(col + 50, 404, 40, 40);

  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  Timer1->Interval = 25;

  PopupMenu4 = new TPopupMenu(this);
  // The twelve items are added blank, so indexes 0 to 11 exist before texts are set.
  for (int i = 0; i < 12; ++i) PopupMenu4->Items->Add(new TMenuItem(PopupMenu4));
  OpenDialog1 = new TOpenDialog(this);
}
