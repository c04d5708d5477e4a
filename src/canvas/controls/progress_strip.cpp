// src/canvas/controls/progress_strip.cpp: the progress strip of the main window, which lets the interface breathe
// during long loops.
#include <cmath>

#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/controls/progress_strip_kernel.h"
#include "canvas/unit1_globals.h"
#include "canvas/window_hooks.h"
#include "platform/bitmap.h"
#include "platform/keyboard.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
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
  StripTimer = new TTimer(this);
  StripTimer->Enabled = false;
  StripTimer->Interval = 1;   // as soon as the loop runs
  StripTimer->OnTimer = [this](TObject*) {
    StripTimer->Enabled = false;
    draw_strip();
  };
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
  if (canvas::strip_off()) return;
  Unit1::respb = true;
  const canvas::ProgressRange r = canvas::prepared_range(min, max, cur);
  Label23->Caption = s + Unit1::addst;
  pb->SetParams(r.pos, r.min, r.max);
  Unit1::pbperc = true;
  show_strip_move(canvas::strip_move_shows(true));
}

void TForm1::SetProgressBar(int cur) {
  if (canvas::strip_off()) return;
  if (Unit1::respb)
    Unit1::respb = false;
  else if (cur == pb->Position)
    return;
  pb->Position = canvas::clamped_position({pb->Min, pb->Max, pb->Position}, cur);
  show_strip_move(canvas::strip_move_shows(false));
}

// A move shows by time (canvas::strip_move_shows): drawn, repainted and the window let answer at
// once; else the strip's timer draws it when the loop next runs, at a pump or after the job.
void TForm1::show_strip_move(bool shows) {
  if (!shows) {
    if (!StripTimer->Enabled) StripTimer->Enabled = true;
    return;
  }
  StripTimer->Enabled = false;
  draw_strip();
  Image10->Repaint();
  pump_holding_input();
}

// The bar also moves without the two above (a loop setting its position and pumping itself):
// drawn by the timer.
void TForm1::pbChange(TObject*) {
  if (!StripTimer->Enabled) StripTimer->Enabled = true;
}

void TForm1::draw_strip() {
  try {
    const int p = pb->Position, m = pb->Max;
    if (!canvas::strip_needs_redraw(Unit1::oldpbpos, p, m)) return;
    TCanvas* c = Image10->Canvas;
    const int w = Image10->Width, h = Image10->Height;
    c->Brush->Color = Lg::formback;
    c->FillRect(Rect(0, 0, w, h));
    Unit9::DrRound2(c, 0, 0, canvas::strip_bar_width(w, p, m), h - 1, false, 48, 111, 160, true);
    Unit9::DrLabelStrokeBd(c, canvas::strip_text(p, m, Unit1::pbperc), w / 2, h / 2, 18, 255, 255, 255, 0, 0, 0, 9);
    Unit1::oldpbpos = p;
    if (canvas::hooks::progress_moved) canvas::hooks::progress_moved(Label23->Caption, m, p);
  } catch (...) {
    // A failed redraw keeps the strip's old look; the operation it reports goes on.
  }
}
