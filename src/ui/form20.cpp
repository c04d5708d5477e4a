// TForm20: the rotation window: steps, snapping to 15 degrees, the preview and the angle label.
#include "ui/form20.h"

#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/dialog_values.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit20 {
platform::LateForm<TForm20> Form20;
std::int32_t curfang = 0;
// Derived from curfang: FormShow and Panel3MouseDown recompute it before each RepaintPrev. Code
// that changes curfang must do the same, or the preview and the label will disagree.
std::int32_t curang = 0;
std::int32_t bw = 10, bh = 10;
}  // namespace Unit20

TForm20::TForm20(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 214, 203);
  BorderIcons = TBorderIcons() << biSystemMenu;
  AnsiString s = "rotfrm";
  Lg::GR(220, s);
  Caption = s;
  Image1 = new TImage(this);
  Image1->SetBounds(47, 8, Unit20::imw, Unit20::imh);
  Label1 = new TLabel(this);
  // A fixed width with centred text keeps the angle in the middle as its number of digits changes.
  Label1->AutoSize = false;
  Label1->Alignment = taCenter;
  Label1->SetBounds(8, 130, 198, 18);
  Label1->Font->Style = TFontStyles() << fsBold;
  Panel3 = ui::add_arrow_panel(this, 8, 8, 33, 65, "<");
  Panel5 = ui::add_arrow_panel(this, 8, 75, 33, 65, "<<");
  Panel4 = ui::add_arrow_panel(this, 173, 8, 33, 65, ">");
  Panel6 = ui::add_arrow_panel(this, 173, 75, 33, 65, ">>");
  ui::add_bottom_strip(this, 150, 177);
  Panel1 = ui::add_button_panel(this, 8, 159, 97, 36, 16);
  Panel2 = ui::add_button_panel(this, 111, 159, 97, 36, 18);

  OnShow = platform::method(this, &TForm20::FormShow);
  OnKeyDown = platform::method(this, &TForm20::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm20::FormKeyUp);
  for (TPanel* p : {Panel3, Panel4, Panel5, Panel6})
    p->OnMouseDown = platform::method(this, &TForm20::Panel3MouseDown);
  Panel1->OnClick = platform::method(this, &TForm20::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm20::Panel2Click);
}

// Redraws the whole preview from curang and writes the label from curfang, so the picture uses the
// wrapped angle and the label the signed one.
void TForm20::RepaintPrev() {
  TCanvas* c = Image1->Canvas;
  c->Brush->Color = clWhite;
  c->Pen->Color = clWhite;
  c->FillRect(TRect(0, 0, Unit20::imw, Unit20::imh));
  const double xm = Unit20::imw / 2, ym = Unit20::imh / 2;
  auto turned = [&](int x, int y) { return Lg::GetRotPoint(xm, ym, x, y, Unit20::curang); };
  // The square runs from 20 to 100. Its corners lie about 56.6 pixels from the centre, less than
  // the 60 available, so no angle pushes them out of the picture.
  const int l = int(xm) - Unit20::rad, r = int(xm) + Unit20::rad, t = int(ym) - Unit20::rad, b = int(ym) + Unit20::rad;
  const TColor ground = RGB(0, 200, 0), sky = RGB(0, 128, 255);
  c->Brush->Color = ground;
  c->Pen->Color = ground;
  c->Polygon({turned(l, int(ym)), turned(r, int(ym)), turned(r, b), turned(l, b)});
  c->Brush->Color = sky;
  c->Pen->Color = sky;
  // Sky and ground share the turned edge at mid-height, so the horizon has no gap at any angle.
  c->Polygon({turned(l, t), turned(r, t), turned(r, int(ym)), turned(l, int(ym))});
  // Unturned, the sun sits 20 pixels right of and above the centre. Only its midpoint is turned,
  // since a circle looks the same at every angle.
  const TPoint sun = turned(80, 40);
  c->Brush->Color = RGB(255, 255, 0);
  c->Pen->Color = RGB(255, 255, 0);
  c->Ellipse(sun.x - 10, sun.y - 10, sun.x + 10, sun.y + 10);
  Image1->Repaint();
  Label1->Caption = ui::rotation_label(Unit20::curfang);
}

void TForm20::FormShow(TObject*) {
  // A fresh bitmap of the preview's own size each time.
  TBitmap* fresh = Lg::TBC();
  fresh->Width = Image1->Width;
  fresh->Height = Image1->Height;
  Image1->Picture->Bitmap = fresh;
  Lg::fo(fresh);
  // curfang survives from the last use, so the wrapped angle is derived afresh: -10, one degree to
  // the left, becomes 3590.
  Unit20::curang = ui::wrap_angle(Unit20::curfang);
  RepaintPrev();
}

void TForm20::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  // The arrow keys borrow the mouse handler by passing a panel as the sender, so they step by one
  // degree like "<" and ">". The button and coordinates are fillers that the handler ignores.
  if (Key == VK_LEFT) Panel3MouseDown(Panel3, mbLeft, Shift, 0, 0);
  else if (Key == VK_RIGHT) Panel3MouseDown(Panel4, mbLeft, Shift, 0, 0);
}

void TForm20::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // No key-up guard here: callers rely on any Enter or Escape release acting.
  if (Key == VK_RETURN) Panel2Click(this);
  else if (Key == VK_ESCAPE) Panel1Click(this);
}

void TForm20::Panel3MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  const int dir = (Sender == Panel3 || Sender == Panel5) ? -1 : 1;
  // Sizes are in tenths of a degree: 100 is ten degrees, 10 is one.
  const int size = (Sender == Panel5 || Sender == Panel6) ? 100 : 10;
  // Alt and Q are queried here instead of taken from Shift, so mouse and keyboard steps follow the
  // same rule.
  Unit20::curfang = ui::rotate_step(Unit20::curfang, dir, size, Lg::IsPushed(VK_MENU), Lg::IsPushed('Q'));
  Unit20::curang = ui::wrap_angle(Unit20::curfang);
  RepaintPrev();
}

// Neither button touches curfang, so the caller has to go by the modal result.
void TForm20::Panel1Click(TObject*) { ModalResult = mrCancel; }
void TForm20::Panel2Click(TObject*) { ModalResult = mrOk; }
