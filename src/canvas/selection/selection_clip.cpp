// TForm1: clipping drawing to the selection, and the selection's frame on the display.
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"


// Limits drawing on the picture bitmaps to the selection rectangle, lifts that limit again, and
// paints the selection's frame on the display bitmap. The index plane takes part only in OldMode.
// The rectangle is computed from the selection at the moment of the call, so a later change of
// selection needs a new call.
void TForm1::SetBmClipToSel(TBitmap* tbit) {
  if (tbit) tbit->Canvas->set_clip_rect(TRect(Unit1::SelX, Unit1::SelY, Unit1::SelX + Unit1::SelW, Unit1::SelY + Unit1::SelH));
}

void TForm1::UnSetBmClip(TBitmap* tbit) {
  if (tbit) tbit->Canvas->clear_clip();
}

void TForm1::SetClipToSel() {
  SetBmClipToSel(Unit1::bm);
  if (Unit1::OldMode) SetBmClipToSel(Unit1::bm256);
  try {
    SetBmClipToSel(Unit1::imbm);
  } catch (...) {
  }
}

void TForm1::UnSetClip() {
  UnSetBmClip(Unit1::bm);
  if (Unit1::OldMode) UnSetBmClip(Unit1::bm256);
  try {
    UnSetBmClip(Unit1::imbm);
  } catch (...) {
  }
}

void TForm1::DrawSelection(int x1, int y1, int w, int h) {
  if (!Unit1::imbm) return;
  TCanvas* cv = Unit1::imbm->Canvas;
  cv->Pen->Width = 1;
  cv->Pen->Style = psDot;
  cv->Pen->Color = 0x00FF0000;     // blue
  cv->Brush->Style = bsSolid;
  cv->Brush->Color = 0x0000FFFF;   // yellow in the gaps
  // The frame runs one pixel outside the selection: x1 = 10 and w = 5 put its sides at columns 9
  // and 15.
  cv->MoveTo(x1 - 1, y1 - 1);
  cv->LineTo(x1 + w, y1 - 1);
  cv->LineTo(x1 + w, y1 + h);
  cv->LineTo(x1 - 1, y1 + h);
  cv->LineTo(x1 - 1, y1 - 1);
  cv->Pen->Style = psSolid;
}
