// src/sound/view/progress.cpp: the two progress strips drawn from their hidden scroll bars.
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "sound/form31.h"
#include "ui/lg_helpers.h"
#include "ui/unit9_painters.h"

namespace {
void draw_strip(TImage* strip, int position) {
  try {
    TBitmap* b = Lg::TBC();
    const int w = strip->Width, h = strip->Height;
    b->SetSize(w, h);
    b->Canvas->Brush->Color = Lg::formback;
    b->Canvas->FillRect(TRect(0, 0, w, h));
    Unit9::DrRound2(b->Canvas, 0, 0, (w - 1) * position / 1000, h - 1, false, 48, 111, 160, true);
    strip->Picture->Bitmap = b;
    Lg::fo(b);
  } catch (...) {
  }
}
}  // namespace

void TForm31::progressBar1Change(TObject*) {
  if (Unit31::offtoppb) return;
  draw_strip(pb1, progressBar1->Position);
}

// The line progress runs up to the program's line count, not to 1000.
void TForm31::progressBar2Change(TObject*) {
  const int max = progressBar2->Max;
  draw_strip(pb2, max > 0 ? int(std::int64_t(progressBar2->Position) * 1000 / max) : 0);
}
