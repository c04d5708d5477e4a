// TForm38: the recording window, its metronome clock, switches and rhythm dialogs.
#include "sound/form38.h"

#include <algorithm>

#include "canvas/form1.h"
#include "music/form23.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/metronome_row.h"
#include "sound/metronome_kernel.h"
#include "ui/dialog_look.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit38 {
platform::LateForm<TForm38> Form38;
int tempo = 120;
int size1 = 8;
int size2 = 4;
int curstep = 0;
int otimer = 0;
std::uint32_t midimsg = 0;
}  // namespace Unit38

namespace {
constexpr int kSizeMax = 64;   // A and B alike

AnsiString G(int id) { return ui::gr_text(id); }

TPanel* panel(TForm38* f, int left, int top, int width, int height) {
  auto* p = ui::place<TPanel>(f, left, top, width, height);
  p->Color = Lg::formback;
  return p;
}

// AutoSize is off so that the label keeps its given width; otherwise it would shrink to its text
// and centring would have no effect.
TLabel* value_label(TForm38* f, int left, int top, int width) {
  auto* l = ui::place<TLabel>(f, left, top, width, 16);
  l->AutoSize = false;
  l->Alignment = taCenter;
  return l;
}
}  // namespace

TForm38::TForm38(TComponent* AOwner) : TForm(AOwner) {
  using platform::method;
  BorderStyle = bsSingle;
  BorderIcons = TBorderIcons() << biSystemMenu;
  Position = poScreenCenter;
  // The form sees each key before the focused control does, which is what lets FormKeyPress answer
  // single letters.
  KeyPreview = true;
  ClientWidth = 582;
  ClientHeight = 142;
  Color = Lg::formback;
  Caption = AnsiString::FromUtf8("Запись");
  Image1 = ui::place<TImage>(this, 0, 0, 581, 77);
  Image1->Anchors = TAnchors(akLeft | akTop | akRight | akBottom);
  Panel2 = panel(this, 5, 87, 112, 50);
  Panel3 = panel(this, 121, 87, 112, 50);
  // Replaces the background colour set by panel(). For Panel3 the colour is the switch state
  // itself: Panel3MouseDown reads white as off.
  for (TPanel* p : {Panel2, Panel3}) p->Color = clWhite;
  Panel4 = panel(this, 237, 87, 88, 36);
  Panel5 = panel(this, 329, 87, 88, 36);
  Label1 = value_label(this, 240, 124, 81);
  Label2 = value_label(this, 328, 124, 89);
  Panel1 = panel(this, 445, 87, 132, 50);
  Panel1->Anchors = TAnchors(akRight | akBottom);
  Timer1 = new TTimer(this);
  // At 120 beats per minute a beat lasts 500 ms, about 50 ticks; at the top tempo of 1200 it lasts
  // 50 ms, about 5 ticks.
  Timer1->Interval = 10;
  Timer1->Enabled = false;

  // Fits a handler that takes only Sender to the longer mouse event, so FormKeyPress can call the
  // same methods. The handler is captured by value because the lambda outlives the constructor.
  const auto on_down = [](TNotifyEvent e) {
    return [e](TObject* s, TMouseButton, TShiftState, int, int) { e(s); };
  };
  OnShow = method(this, &TForm38::FormShow);
  OnClose = method(this, &TForm38::FormClose);
  OnKeyPress = method(this, &TForm38::FormKeyPress);
  Panel1->OnClick = method(this, &TForm38::Panel1Click);
  Panel2->OnMouseDown = on_down(method(this, &TForm38::Panel2MouseDown));
  Panel3->OnMouseDown = on_down(method(this, &TForm38::Panel3MouseDown));
  Panel4->OnClick = method(this, &TForm38::Panel4Click);
  Panel5->OnClick = method(this, &TForm38::Panel5Click);
  Timer1->OnTimer = method(this, &TForm38::Timer1Timer);
  Recaption();
}

void TForm38::Recaption() {
  const std::pair<TPanel*, int> captions[] = {{Panel2, 908}, {Panel3, 909}, {Panel4, 910}, {Panel5, 911}, {Panel1, 912}};
  for (const auto& [p, id] : captions) p->Caption = G(id);
}

// The clock reference is cleared before the timer starts, so the first tick finds a clock that has
// not started. ShowModal then blocks, and the ticks arrive while it waits.
int TForm38::ShowForRecording(const AnsiString& caption) {
  Unit38::otimer = 0;
  Caption = caption;
  Timer1->Enabled = true;
  return ShowModal();
}

// Does nothing when the window is not shown, so a recording that ends later leaves no stray result
// or MIDI call.
void TForm38::RecordingEnded() {
  if (Visible) Panel1Click(nullptr);
}

void TForm38::FormShow(TObject*) {
  Timer1->Enabled = true;
  RepaintInfo();
}

void TForm38::RepaintInfo() {
  Label1->Caption = IntToStr(Unit38::size1) + "/" + IntToStr(Unit38::size2);
  Label2->Caption = IntToStr(Unit38::tempo) + G(901);
}

// The timer stops before the notes are silenced, so no later tick can start a new one. Setting
// ModalResult is what ends ShowModal.
void TForm38::Panel1Click(TObject*) {
  Timer1->Enabled = false;
  TForm23::MIDIshutup();
  ModalResult = mrOk;
}

void TForm38::FormClose(TObject*, TCloseAction&) {
  Timer1->Enabled = false;
  TForm23::MIDIshutup();
  // The next show starts the clock afresh even when its caller does not: a stale reference
  // would fire every missed beat, one per tick.
  Unit38::otimer = 0;
}

// Only lower-case letters match: with Caps Lock on, 'S' falls to the default branch and is
// ignored.
void TForm38::FormKeyPress(TObject*, char& Key) {
  switch (Key) {
    case 13:
    case 27: Panel1Click(this); break;
    case 's': Panel4Click(this); break;
    case 't': Panel5Click(this); break;
    case 'm': Panel2MouseDown(this); break;
    case 'v': Panel3MouseDown(this); break;
    default: break;
  }
}

void TForm38::send(std::uint32_t m) {
  Unit38::midimsg = m;
  Unit23::midiOutShortMsg(Unit23::hmidi, m);
}

noteinput::Metronome TForm38::metronome() {
  // The values go by position and several are plain ints, so a swapped pair would still compile;
  // keep the order of the Metronome struct.
  return {Unit38::otimer, Unit38::tempo, Unit38::curstep, Unit38::size1, Unit38::size2, Image1, Panel2, Panel3,
          [this](std::uint32_t m) { send(m); }};
}

void TForm38::Timer1Timer(TObject*) { noteinput::metro_timer_tick(metronome()); }

void TForm38::ClearVideoMetro() { noteinput::metro_redraw(metronome()); }

void TForm38::Panel2MouseDown(TObject*) { noteinput::metro_flip_midi(metronome()); }

void TForm38::Panel3MouseDown(TObject*) {
  Unit38::curstep = 1;
  ClearVideoMetro();   // drawn with the old state, as the switch flips after
  const bool on = Panel3->Color == clWhite;
  Panel3->Color = on ? Lg::flagon : clWhite;
  Image1->Visible = on;
}

void TForm38::Panel4Click(TObject*) {
  if (!Form1->InputNumbers(Unit38::size1, Unit38::size2, G(902), G(903), G(904), "A:", "B:")) return;
  // The dialog's answers stay in Form13's spin edits and are read from there after it closes. An
  // entry of 0 becomes 1 and 100 becomes 64, so neither size can reach zero.
  Unit38::size1 = std::clamp(int(Form13->SpinEdit1->Value), 1, kSizeMax);
  Unit38::size2 = std::clamp(int(Form13->SpinEdit2->Value), 1, kSizeMax);
  Unit38::curstep = 1;
  ClearVideoMetro();
  RepaintInfo();
}

void TForm38::Panel5Click(TObject*) {
  // A cancelled dialog leaves tempo, step and drawing untouched; an accepted one restarts the
  // cycle at beat 1.
  if (!Form1->InputNumber(Unit38::tempo, G(905), G(906), G(907), "T:")) return;
  Unit38::tempo = noteinput::clamp_tempo(int(Form13->SpinEdit1->Value));
  Unit38::curstep = 1;
  ClearVideoMetro();
  RepaintInfo();
}
