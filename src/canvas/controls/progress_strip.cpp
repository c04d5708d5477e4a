// src/canvas/controls/progress_strip.cpp: the progress strip of the main window, which lets the interface breathe
// during long loops.
#include <cmath>

#include "canvas/form1.h"
#include "canvas/controls/progress_strip_kernel.h"
#include "canvas/unit1_globals.h"
#include "canvas/window_hooks.h"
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

namespace {
// The strip pumps so that the window repaints and timers tick; the user's keys and clicks wait
// for the end of the job that moves it. A shortcut acting in the middle (a new picture, an undo,
// another effect) would run on half-made data or pull the picture from under the job.
void pump_holding_input() {
  Application->hold_input_until_idle();
  Application->ProcessMessages();
}
}  // namespace

void TForm1::PrepareProgressBar(const AnsiString& s, int min, int max, int cur) {
  Unit1::respb = true;
  const canvas::ProgressRange r = canvas::prepared_range(min, max, cur);
  Label23->Caption = s + Unit1::addst;
  pb->SetParams(r.pos, r.min, r.max);
  Unit1::pbperc = true;
  pump_holding_input();
}

void TForm1::SetProgressBar(int cur) {
  if (Unit1::respb)
    Unit1::respb = false;
  else if (cur == pb->Position)
    return;
  pb->Position = canvas::clamped_position({pb->Min, pb->Max, pb->Position}, cur);
  pump_holding_input();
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
    if (canvas::hooks::progress_moved) canvas::hooks::progress_moved(Label23->Caption, m, p);
  } catch (...) {
    // A failed redraw keeps the strip's old look; the operation it reports goes on.
  }
}
