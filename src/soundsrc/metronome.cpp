// TForm39's metronome: a drum on channel 9 and a row of circles on every beat, timed from the
// tick count so that late timer ticks never shift the beat grid; the rhythm settings dialogs.
#include "canvas/form1.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/edits.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "music/form23.h"
#include "soundsrc/form39.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
constexpr int kMetroChannel = 9;
}

void TForm39::Timer2Timer(TObject*) {
  auto ot = std::uint32_t(Unit39::otimer);
  const bool beat = noteinput::metro_tick(ot, GetTickCount(), Unit39::tempoM);
  Unit39::otimer = int(ot);
  if (!beat) return;
  ClearVideoMetro();
  if (Panel21->Color == Lg::flagon) {
    const int drum = noteinput::metro_drum(Unit39::curstepM, Unit39::size1M, Unit39::size2M);
    send(noteinput::note_off(kMetroChannel, drum, 0));
    send(noteinput::note_on(kMetroChannel, drum, 127));
    Application->ProcessMessages();
  }
  Unit39::curstepM = noteinput::metro_next_step(Unit39::curstepM, Unit39::size1M);
}

void TForm39::ClearVideoMetro() {
  const int W = Image1->Width, H = Image1->Height, A = Unit39::size1M, B = Unit39::size2M;
  TBitmap* bm = Lg::TBC();
  try {
    bm->SetSize(W, H);
    TCanvas& c = *bm->Canvas;
    c.Brush->Style = bsSolid;
    c.Brush->Color = Lg::formback;
    c.FillRect(TRect(0, 0, W, H));
    if (Panel22->Color == Lg::flagon && A != 0) {
      const noteinput::MetroCircles g = noteinput::metro_circles(W, H, A);
      c.Pen->Width = 3;
      for (int beat = 1; beat <= Unit39::curstepM && beat <= A; ++beat) {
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
    Image1->Picture->Bitmap = bm;
  } catch (...) {
    Lg::fo(bm);
    throw;
  }
  Lg::fo(bm);
  Application->ProcessMessages();
}

void TForm39::Panel21MouseDown(TObject*) {
  Unit39::curstepM = 1;
  ClearVideoMetro();
  if (Panel21->Color == clWhite) {
    Panel21->Color = Lg::flagon;
  } else {
    Panel21->Color = clWhite;
    send(noteinput::all_notes_off(kMetroChannel));
  }
}

void TForm39::Panel22MouseDown(TObject*) {
  Unit39::curstepM = 1;
  const bool on = Panel22->Color == clWhite;
  Panel22->Color = on ? Lg::flagon : clWhite;
  Image1->Visible = on;
  ClearVideoMetro();
}

namespace {
AnsiString G(int id) { return ui::gr_text(id); }
}  // namespace

void TForm39::Panel23Click(TObject*) {
  if (!Form1->InputNumber(Unit39::tempoM, G(905), G(906), G(907), "T:")) return;
  Unit39::tempoM = noteinput::clamp_tempo(int(Form13->SpinEdit1->Value));
  Unit39::curstepM = 1;
  ClearVideoMetro();
  RepaintInfo();
}

void TForm39::Panel25Click(TObject*) {
  if (!Form1->InputNumbers(Unit39::size1M, Unit39::size2M, G(902), G(903), G(904), "A:", "B:")) return;
  Unit39::size1M = noteinput::clamp_size_a(int(Form13->SpinEdit1->Value));
  Unit39::size2M = noteinput::clamp_size_b(int(Form13->SpinEdit2->Value));
  Unit39::curstepM = 1;
  ClearVideoMetro();
  RepaintInfo();
  RepaintInst2();
}

void TForm39::Panel24Click(TObject*) {
  if (!Form1->InputNumber(Unit39::quant1M, G(946), G(947), G(948), "A:")) return;
  Unit39::quant1M = noteinput::clamp_quant(int(Form13->SpinEdit1->Value));
  Unit39::curstepM = 1;
  ClearVideoMetro();
  RepaintInfo();
}

void TForm39::RepaintInfo() {
  Label6->Caption = AnsiString(noteinput::quant_label(Unit39::quant1M));
  Label5->Caption = IntToStr(Unit39::tempoM) + G(901);
  Label7->Caption = IntToStr(Unit39::size1M) + "/" + IntToStr(Unit39::size2M);
}
