// src/canvas/shell/progress_strip.cpp: the progress strip of the main window, which lets the interface breathe
// during long loops, and the colour-pick drivers.
#include <cmath>

#include "canvas/form1.h"
#include "canvas/shell/progress_strip_kernel.h"
#include "canvas/unit1_globals.h"
#include "formats/form22.h"
#include "imaging/form8.h"
#include "platform/bitmap.h"
#include "platform/keyboard.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/unit9_painters.h"

void TForm1::create_progress_controls() {
  pb = new TScrollBar(this);
  pb->Visible = false;
  pb->OnChange = platform::method(this, &TForm1::pbChange);
  Image10 = new TImage(this);
  Image10->SetBounds(0, 0, 121, 25);
  Label23 = new TLabel(this);
  Label23->SetBounds(0, 27, 121, 13);
}

void TForm1::PrepareProgressBar(const AnsiString& s, int min, int max, int cur) {
  Unit1::respb = true;
  const canvas::ProgressRange r = canvas::prepared_range(min, max, cur);
  Label23->Caption = s + Unit1::addst;
  pb->SetParams(r.pos, r.min, r.max);
  Unit1::pbperc = true;
  Application->ProcessMessages();
}

void TForm1::SetProgressBar(int cur) {
  if (Unit1::respb)
    Unit1::respb = false;
  else if (cur == pb->Position)
    return;
  pb->Position = canvas::clamped_position({pb->Min, pb->Max, pb->Position}, cur);
  Application->ProcessMessages();
}

void TForm1::pbChange(TObject*) {
  try {
    const int p = pb->Position, m = pb->Max;
    if (!canvas::strip_needs_redraw(Unit1::oldpbpos, p, m)) return;
    TCanvas* c = Image10->Canvas;
    const int w = Image10->Width, h = Image10->Height;
    c->Brush->Color = Lg::formback;
    c->FillRect(Rect(0, 0, w, h));
    Unit9::DrRound2(c, 0, 0, canvas::strip_bar_width(w, p, m), h - 1, false, 48, 111, 160, true);
    Unit9::DrLabelStrokeBd(c, canvas::strip_text(p, m, Unit1::pbperc), w / 2, h / 2, 18, 255, 255, 255, 0, 0, 0, 9);
    Image10->Repaint();
    Unit1::oldpbpos = p;
    if (Form22 && Form22->Visible) {   // the frame sequence window shows the same progress
      Unit22::spb = true;
      Unit22::spbtext = Label23->Caption;
      Unit22::spbmax = m;
      Unit22::spbcur = p;
      Form22->RepaintFrameinfo();
    }
  } catch (...) {
    // A failed redraw keeps the strip's old look; the operation it reports goes on.
  }
}

// ---- colour pick

namespace {

// Shows the picker on source (its index plane in 8-bit mode) pointed at (x, y) and reads the
// pointed pixel's mode value back into Unit1::TCV.
int pick_colour(const TBitmap* source, const TBitmap* plane, int x, int y, bool transparent) {
  // The key that opened the picker must not close it.
  platform::wait_keys_released({VK_RETURN, VK_ESCAPE});
  TForm8* f = Unit8::Form8;
  f->load_source(source, x, y);
  f->Caption = ui::gr_text(transparent ? 76 : 50);
  f->Panel1->Caption = ui::gr_text(16);
  f->Panel2->Caption = ui::gr_text(18);
  f->Panel3->Caption = ui::gr_text(51);
  f->Label20->Caption = ui::gr_text(44);
  f->Label1->Caption = ui::gr_text(52);
  f->Label2->Caption = ui::gr_text(53);
  f->Label3->Caption = "";
  for (TLabel* l : {f->Label4, f->Label5, f->Label6}) l->Caption = "";
  for (TPanel* p : {f->Panel5, f->Panel6, f->Panel7, f->Panel8}) p->Color = Lg::formback;
  Unit8::setted = false;
  Unit8::OldMode = Unit1::OldMode;
  Unit8::Palette = Unit1::Palette;
  if (f->ShowModal() != mrOk) return -1;
  if (!Unit8::setted) return 0;
  // The user may move on after a pick; OK confirms the colour the window shows, and callers that
  // read the pointer after the window get the picked pixel too.
  f->ScrollBarH->Position = f->picked_x;
  f->ScrollBarV->Position = f->picked_y;
  const TBitmap* from = Unit1::OldMode ? plane : source;
  const int px = f->ScrollBarH->Position, py = f->ScrollBarV->Position;
  if (!from || px >= from->Width || py >= from->Height) return 0;
  Unit1::TCV = from->pixel_color(px, py);
  return 1;
}

}  // namespace

int TForm1::GetColorFromPicXY(int x, int y, int tr) {
  return pick_colour(Unit1::bm, Unit1::bm256, x, y, tr != 0);
}

int TForm1::GetColorFromPic() {
  return GetColorFromPicXY(static_cast<int>(std::floor(Unit1::cx)), static_cast<int>(std::floor(Unit1::cy)), 0);
}

int TForm1::GetColorFromCB() {
  // Without a clipboard picture there is nothing to point at: as if cancelled.
  if (!Unit1::wascb || !Unit1::cbm) return -1;
  return pick_colour(Unit1::cbm, Unit1::cbm256, 0, 0, true);
}
