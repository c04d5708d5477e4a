// TForm1: opening the preview window on the picture and the clipboard picture.
#include "canvas/form1.h"
#include "canvas/display/form10.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "platform/timer.h"

// Nothing opens without a picture. The window instance is kept between openings, so the view
// state, image bounds and pad colours are set afresh here before it is shown.
void TForm1::N23Click(TObject*) {
  if (!Unit1::bm) return;
  TForm10* p = Form10;
  p->Image1->Picture->Bitmap->Assign(Unit1::bm);
  Unit10::wascb = Unit1::wascb && Unit1::cbm;
  Unit10::tilecreated = false;
  Unit10::fitted = false;
  for (TImage* img : {p->Image1, p->Image2, p->Image3}) {
    img->Stretch = false;
    img->AutoSize = true;
    // Image3 still holds its earlier picture at this point, so its bounds are set again after the
    // clipboard picture is assigned.
    img->SetBounds(img->Left, img->Top, img->Picture->Width, img->Picture->Height);
  }
  p->SetBounds(0, 0, Screen->Width, Screen->Height);
  Unit10::alpnum = -1;
  for (TPanel* pad : {p->Panel1, p->Panel2, p->Panel3, p->Panel4, p->Panel5, p->Panel6, p->Panel7, p->Panel8, p->Panel9})
    pad->Visible = true;
  p->place_pads();
  if (Unit10::wascb) {
    p->Image3->Picture->Bitmap->Assign(Unit1::cbm);
    p->Image3->SetBounds(0, 0, Unit1::cbm->Width, Unit1::cbm->Height);
  }
  p->Image3->Visible = false;
  Unit10::pictureshow = true;
  Unit10::tilemod = false;
  p->caption_pads();
  constexpr TColor white = RGB(255, 255, 255), grey = RGB(128, 128, 128);
  p->Panel2->Font->Color = Unit10::wascb ? white : grey;
  const bool same_size =
      Unit10::wascb && Unit1::cbm->Width == Unit1::bm->Width && Unit1::cbm->Height == Unit1::bm->Height;
  // Grey text is the only mark of an unavailable command; the pads stay visible. Alpha composition
  // needs both pictures at equal size and the mode without an index plane.
  p->Panel8->Font->Color = same_size && !Unit1::OldMode ? white : grey;
  const bool stereo = Unit10::wascb && IsUniPal();
  for (TPanel* pad : {p->Panel3, p->Panel5, p->Panel4, p->Panel7}) pad->Font->Color = stereo ? white : grey;
  WORD key = 0;
  p->FormKeyDown(p, key, TShiftState());
  p->ShowModal();
  // ShowModal returns once the window has closed; stopping the timer then keeps a held arrow pad
  // from repeating.
  p->Timer1->Enabled = false;
}

