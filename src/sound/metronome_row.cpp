// The drawn metronome row of the note input and recording windows.
#include "sound/metronome_row.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "sound/metronome_kernel.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace noteinput {

// Draws the metronome row and drives it from a timer. A tick asks the kernel whether a beat is
// due, then redraws, sends the drum messages and advances the step, in that order. Timer and step
// are references into the owning window, so changes made here are seen there, and the switches'
// colours serve as their on/off state.
void show_metro_row(TImage* image, int size_a, int size_b, int step, bool on) {
  const int W = image->Width, H = image->Height, A = size_a, B = size_b;
  TBitmap* bm = Lg::TBC();
  try {
    bm->SetSize(W, H);
    TCanvas& c = *bm->Canvas;
    c.Brush->Style = bsSolid;
    c.Brush->Color = Lg::formback;
    c.Pen->Color = Lg::formback;
    c.FillRect(TRect(0, 0, W, H));
    if (on && A > 0) {
      const MetroCircles g = metro_circles(W, H, A);
      c.Pen->Width = 3;
      // Stops at A as well, so a step left beyond a shortened rhythm draws no circles past the
      // row's end.
      for (int beat = 1; beat <= step && beat <= A; ++beat) {
        int r = g.r + 3;
        if (beat == A) {
          c.Brush->Color = RGB(220, 180, 180);
          c.Pen->Color = RGB(180, 140, 140);
        } else if (B != 0 && beat % B == 0) {
          c.Brush->Color = RGB(180, 180, 220);
          c.Pen->Color = RGB(140, 140, 180);
        } else {
          c.Brush->Color = c.Pen->Color = RGB(180, 180, 220);
          r = g.r;
        }
        const int x = g.x1 + 2 * g.s * (beat - 1);
        c.Ellipse(x - r, g.y - r, x + r, g.y + r);
      }
    }
    image->Picture->Bitmap = bm;
  } catch (...) {
    Lg::fo(bm);
    throw;
  }
  Lg::fo(bm);
  Application->ProcessMessages();
}

void metro_redraw(const Metronome& m) {
  show_metro_row(m.row, m.size_a, m.size_b, m.step, m.video_switch->Color == Lg::flagon);
}

void metro_timer_tick(const Metronome& m) {
  auto ot = std::uint32_t(m.otimer);
  const bool beat = metro_tick(ot, GetTickCount(), m.tempo);
  // Stored even when no beat is due, because the first tick only sets the timer.
  m.otimer = int(ot);
  if (!beat) return;
  // Row and drum both use the step before it advances, so picture and sound show the same beat.
  metro_redraw(m);
  if (m.midi_switch->Color == Lg::flagon) {
    for (const std::uint32_t msg : metro_beat_messages(m.step, m.size_a, m.size_b)) m.send(msg);
    Application->ProcessMessages();
  }
  m.step = metro_next_step(m.step, m.size_a);
}

void metro_flip_midi(const Metronome& m) {
  m.step = 1;
  metro_redraw(m);
  // Only white counts as off here; with another colour the click switches off and silences the
  // channel.
  if (m.midi_switch->Color == clWhite) {
    m.midi_switch->Color = Lg::flagon;
  } else {
    m.midi_switch->Color = clWhite;
    m.send(all_notes_off(kMetroChannel));
  }
}

}  // namespace noteinput
