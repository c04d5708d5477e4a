// TForm1: colours picked from the picture or the clipboard picture in the colour picker window.
#include <cmath>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "imaging/form8.h"
#include "platform/bitmap.h"
#include "platform/keyboard.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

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

void TForm1::picked_point(int& x, int& y) {
  x = Unit8::Form8->ScrollBarH->Position;
  y = Unit8::Form8->ScrollBarV->Position;
}
