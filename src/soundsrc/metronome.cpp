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
#include "sound/metronome_row.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

// Gathers the timing state, the controls and the sender for the noteinput functions, so that tick,
// redraw and flip work on the same set. The sender holds this, so the result must not outlive the
// form.
noteinput::Metronome TForm39::metronome() {
  return {Unit39::otimer, Unit39::tempoM, Unit39::curstepM, Unit39::size1M, Unit39::size2M, Image1, Panel21, Panel22,
          [this](std::uint32_t m) { send(m); }};
}

void TForm39::Timer2Timer(TObject*) { noteinput::metro_timer_tick(metronome()); }

void TForm39::ClearVideoMetro() { noteinput::metro_redraw(metronome()); }

void TForm39::Panel21MouseDown(TObject*) { noteinput::metro_flip_midi(metronome()); }

void TForm39::Panel22MouseDown(TObject*) {
  Unit39::curstepM = 1;
  // The panel's colour is the switch itself: white means off. It is read before being overwritten,
  // and the circles are shown or hidden to match.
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
  // The answer is taken from Form13's spin edits, which the three settings handlers share, so it
  // is read straight after the dialog; a false result has already returned with nothing changed.
  Unit39::tempoM = noteinput::clamp_tempo(int(Form13->SpinEdit1->Value));
  Unit39::curstepM = 1;
  ClearVideoMetro();
  RepaintInfo();
}

void TForm39::Panel25Click(TObject*) {
  if (!Form1->InputNumbers(Unit39::size1M, Unit39::size2M, G(902), G(903), G(904), "A:", "B:")) return;
  Unit39::size1M = noteinput::clamp_size_a(int(Form13->SpinEdit1->Value));
  Unit39::size2M = noteinput::clamp_size_b(int(Form13->SpinEdit2->Value));
  // Counting restarts at 1, so a step of the old measure is not carried into the new one. size2M
  // is also read by the drum grid and the cursor label, unlike the tempo and the quantisation.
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
