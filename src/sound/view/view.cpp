// src/sound/view/view.cpp: TForm31's redraw, centring, zoom and maximise.
#include <algorithm>

#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "sound/form31.h"
#include "sound/store/samples.h"
#include "sound/store/work_files.h"
#include "sound/view/wave_view.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

// Redraws the waveform from the state in Unit31 and handles zooming, centring and resizing.
// LoadAndShowTempWAV derives the visible length and scale from the zoom, clamps cursor and view,
// refreshes the labels, then paints an off-screen bitmap and hands it to Image2. zoom1/zoom2 is
// the number of frames per pixel. The redraw ends by pumping messages, so other handlers may
// change Unit31 before it returns.
void TForm31::LoadAndShowTempWAV() {
  const int W = Image2->Width, H = Image2->Height;
  if (!sound::work_exists("wavedata.tmp")) {
    TBitmap* blank = Lg::TBC();
    blank->SetSize(std::max(1, W), std::max(1, H));
    blank->Canvas->Brush->Color = clWhite;
    blank->Canvas->FillRect(TRect(0, 0, W, H));
    Image2->Picture->Bitmap = blank;
    Lg::fo(blank);
    return;
  }
  if (!Unit31::wasloaded) sound::open_work_stream();
  // A picture 800 wide at zoom 4/1 shows 3200 frames, and pstep is 0.25 pixels per frame.
  Unit31::mlen = std::int64_t(W) * Unit31::zoom1 / Unit31::zoom2;
  Unit31::pstep = double(Unit31::zoom2) / double(Unit31::zoom1);
  Label3->Caption = ui::gr_text(804) + IntToStr(Unit31::zoom1) + "/" + IntToStr(Unit31::zoom2);
  Unit31::midy = H / (2 * std::max(1, Unit31::numchan));
  Unit31::maxvol = Unit31::bitspersample == 16 ? 32768 : 128;
  // Needs the new mlen, and must precede the labels and drawing that use curpos and curstart.
  sound::clamp_view(Unit31::datamlen, Unit31::mlen, Unit31::curpos, Unit31::curstart);

  Label2->Caption = GetMksTime(Unit31::curpos);
  Label4->Caption = GetUKstring(Unit31::curpos, 0, 1);
  // A selection made leftwards has selfinish before selstart; only these copies are put in order,
  // since the cursor keeps dragging selfinish.
  const std::int64_t s1 = std::min(Unit31::selstart, Unit31::selfinish);
  const std::int64_t s2 = std::max(Unit31::selstart, Unit31::selfinish);
  Label8->Caption = ui::gr_text(Panel14->Color == clWhite ? 806 : 807);
  if (s1 == s2) Label5->Caption = GetMksTime(s1);
  else Label5->Caption = GetMksTime(s1) + " - " + GetMksTime(s2) + " (" + GetMksTime(s2 - s1) + ")";
  Label6->Caption = GetUKstring(std::int32_t(s1), std::int32_t(s2), 2);

  sound::WaveViewInput in;
  in.width = W;
  in.height = H;
  in.curstart = Unit31::curstart;
  in.mlen = Unit31::mlen;
  in.curpos = Unit31::curpos;
  in.pstep = Unit31::pstep;
  in.datamlen = Unit31::datamlen;
  in.numchan = Unit31::numchan;
  in.bitspersample = Unit31::bitspersample;
  in.rate = Unit31::discrfreq;
  in.sel1 = s1;
  in.sel2 = s2;
  in.wassel = Unit31::wassel;
  in.selchan = Unit31::selchan;
  in.curchan = Unit31::curchan;
  in.dividesel = Unit31::dividesel;
  in.ms_text = ui::gr_text(803).str();
  in.s_text = ui::gr_text(812).str();
  // When the stream could not be opened, f is null and the callback below gives 0, drawing a flat
  // line.
  TStream* f = Unit31::wasloaded ? Unit31::ftmpwav : nullptr;
  const int bytes = Unit31::bitspersample / 8;
  TBitmap* work = Lg::TBC();
  sound::draw_wave_view(*work, in, [&](int ch, std::int64_t frame) {
    return f ? sound::get_sample(*f, Unit31::numchan, ch, bytes, Unit31::tmploc, frame) : 0;
  });
  Image2->Picture->Bitmap = work;
  Lg::fo(work);
  Application->ProcessMessages();
}

void TForm31::CenterCursor() {
  Unit31::curstart = sound::centred_start(Unit31::datamlen, Unit31::mlen, Unit31::curpos);
}

void TForm31::Panel12MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // Zooming out stops once the view is longer than the sound.
  if (Unit31::datamlen < Unit31::mlen) return;
  // Using up zoom2 first keeps the fraction reduced: 1/4, 1/2, 1/1, 2/1.
  if (Unit31::zoom2 >= 2) Unit31::zoom2 /= 2;
  else Unit31::zoom1 *= 2;
  // Recomputed here because CenterCursor reads mlen before the redraw would update it.
  Unit31::mlen = std::int64_t(Image2->Width) * Unit31::zoom1 / Unit31::zoom2;
  CenterCursor();
  LoadAndShowTempWAV();
}

void TForm31::Panel10MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // Zooming in stops when fewer than two frames fit the view.
  if (Unit31::mlen < 2) return;
  if (Unit31::zoom1 >= 2) Unit31::zoom1 /= 2;
  else Unit31::zoom2 *= 2;
  Unit31::mlen = std::int64_t(Image2->Width) * Unit31::zoom1 / Unit31::zoom2;
  CenterCursor();
  LoadAndShowTempWAV();
}

void TForm31::maxim1Click(TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; }

void TForm31::Panel17Click(TObject* Sender) { maxim1Click(Sender); }

void TForm31::FormResize(TObject*) {
  // While a command works on the sound, it redraws when it is done.
  if (sound::OperationGuard::busy()) return;
  LoadAndShowTempWAV();
}
