// TForm39: note keys and live MIDI, the Enter chord, the Space latch, the cursor with its pads,
// the change of instrument and the drum grid playback.
#include "music/form23.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "soundsrc/form39.h"
#include "ui/lg_helpers.h"

#include <utility>

namespace {
// The four arrow codes are consecutive (left 37, up 38, right 39, down 40), so one range test
// covers them.
bool is_arrow(WORD key) { return key >= VK_LEFT && key <= VK_DOWN; }
int chan() { return noteinput::channel_of(Unit39::instype); }
}  // namespace

noteinput::uint256 TForm39::SetBit(noteinput::uint256 a, int bitpos, int bitval) {
  return noteinput::SetBit(a, bitpos, bitval);
}

int TForm39::GetBit(const noteinput::uint256& a, int bitpos) { return noteinput::GetBit(a, bitpos); }

// Ctrl splits the work: with it down the offset commands can run and note keys are ignored, so a
// shortcut plays no note; without it Enter and the note keys sound. Unit39::preenter, set by the
// Panel10 mouse handlers, forces the Enter path whatever the keys say.
void TForm39::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  const bool ctrl = Shift.Contains(ssCtrl);
  if (is_arrow(Key)) arrow_down();
  if (ctrl && Key == 187) OffsetPlusMouseDown(this);
  if (ctrl && Key == 189) OffsetMinusMouseDown(this);
  // Auto-repeat is skipped because Ctrl may change while Enter stays down, and a Panel10 press is
  // skipped because FormKeyUp then takes Ctrl from the click itself.
  if (Key == VK_RETURN && !Unit39::preenter && !platform::key_down_repeats()) m_ctrl_with_enter = ctrl;
  // alp stays true from enter_down to enter_up, so the repeats of a held Enter do not strike the
  // chord again.
  if (Unit39::preenter || (!Unit39::alp && !ctrl && Key == VK_RETURN)) enter_down(Shift);
  if (!ctrl) {
    const int note = noteinput::note_of_key(Unit39::inst, Key);
    if (note >= 0) note_down(note);
  }
}

void TForm39::FormKeyUp(TObject*, WORD& Key, TShiftState Shift) {
  const bool ctrl = Shift.Contains(ssCtrl);
  if (is_arrow(Key)) Timer1->Enabled = false;
  // Ctrl+Enter is told from Enter by Ctrl's state when Enter went down: Ctrl may be let go a
  // moment before Enter, or pressed while a sounding chord's Enter is held.
  bool ctrl_enter = false;
  if (Key == VK_RETURN) {
    // The exchange empties the stored state, so a later Enter release with no recorded press falls
    // back to Ctrl as it is at that moment.
    ctrl_enter = Unit39::preenter ? ctrl : std::exchange(m_ctrl_with_enter, std::nullopt).value_or(ctrl);
  }
  if (ctrl_enter) addCtrlEnter1Click(this);
  if (Unit39::preenter || (!ctrl_enter && Key == VK_RETURN)) enter_up(Shift);
  if (!ctrl) {
    const int note = noteinput::note_of_key(Unit39::inst, Key);
    if (note >= 0) note_up(note);
  }
}

void TForm39::FormKeyPress(TObject*, char& Key) {
  if (Key == ' ') latch();
  if (Key == 27) ModalResult = mrCancel;
}

// The caller has to filter out -1, since note indexes both tables directly. The tick stored at the
// press is the note's start for recording; a recstart of 0 means no start is set yet, so the first
// note sets it.
void TForm39::note_down(int note) {
  noteinput::pushkey& p = Unit39::pushed;
  if (p.pressed[std::size_t(note)]) return;   // latched, or the key repeating
  p.pressed[std::size_t(note)] = true;
  const auto now = std::int32_t(GetTickCount());
  p.plstart[std::size_t(note)] = now;
  if (Unit39::recstart == 0) Unit39::recstart = now;
  RepaintKeyboard();
  send(noteinput::note_on(chan(), note, 127));
}

void TForm39::note_up(int note) {
  noteinput::pushkey& p = Unit39::pushed;
  if (!p.pressed[std::size_t(note)]) return;
  p.pressed[std::size_t(note)] = false;
  record_note(note);
  RepaintKeyboard();
  send(noteinput::note_off(chan(), note, 127));
}

// Clears preenter so that one mouse press counts once. On the drums a grid with hits starts the
// playback or stops a running one, while an empty grid strikes the drum of the cursor's row.
void TForm39::enter_down(TShiftState shift) {
  Unit39::preenter = false;
  Unit39::alp = true;
  if (Unit39::instype == noteinput::kDrums) {
    bool hits = false;
    // Only cells 0..maxnote count: with 16 cells maxnote is 15, and a hit at bit 20 would not
    // start the playback of a grid that has nothing to sound.
    for (const noteinput::uint256& row : Unit39::drumpushed) hits = hits || noteinput::any_bit(row, Unit39::maxnote);
    if (hits) {
      DrumTimerPlay();
      return;
    }
    const int note = noteinput::kDrumTable[std::size_t(Unit39::curstring)].note;
    send(noteinput::note_off(9, note, 0));
    send(noteinput::note_on(9, note, 127));
    return;
  }
  for (int note : noteinput::chord_notes(Unit39::inst, shift.Contains(ssShift))) {
    // The note off goes first so that a note still sounding is struck afresh.
    send(noteinput::note_off(0, note, 0));
    send(noteinput::note_on(0, note, 127));
  }
}

// The drums get no note off here, as the grid playback sends its own. Clearing alp lets the next
// Enter strike again.
void TForm39::enter_up(TShiftState shift) {
  Unit39::preenter = false;
  if (Unit39::instype != noteinput::kDrums) {
    for (int note : noteinput::chord_notes(Unit39::inst, shift.Contains(ssShift))) send(noteinput::note_off(0, note, 0));
  }
  Unit39::alp = false;
}

// A mouse press goes through FormKeyDown as an Enter key. preenter has to be set before the call,
// since it lets the press through even with Ctrl held. The key is passed by reference, hence the
// local variable.
void TForm39::Panel10MouseDown(TObject* Sender, TMouseButton, TShiftState Shift, int, int) {
  Unit39::preenter = true;
  WORD key = VK_RETURN;
  FormKeyDown(Sender, key, Shift);
}

void TForm39::Panel10MouseUp(TObject* Sender, TMouseButton, TShiftState Shift, int, int) {
  // Set again because enter_down cleared it at the press.
  Unit39::preenter = true;
  WORD key = VK_RETURN;
  FormKeyUp(Sender, key, Shift);
}

// Switches what lies under the cursor on or off without sending any MIDI. At guitar position -1
// there is no fret to latch, so Space switches the string splitting instead.
void TForm39::latch() {
  noteinput::Instrument& s = Unit39::inst;
  if (s.instype == noteinput::kPiano) {
    if (s.curpos >= 0 && s.curpos < noteinput::kNotes) {
      bool& p = s.pushed.pressed[std::size_t(s.curpos)];
      p = !p;
    }
  } else if (s.instype == noteinput::kGuitar) {
    if (s.curpos == -1) {
      s.singleguit = s.singleguit == 0 ? 1 : 0;
    } else {
      int& fret = s.guitpushed[std::size_t(s.curstring)];
      // A string holds one fret at most: with fret 3 latched, Space on fret 5 changes it to 5, and
      // Space on 5 again gives -1, nothing latched.
      fret = fret == s.curpos ? -1 : s.curpos;
    }
  } else {
    noteinput::uint256& row = s.drumpushed[std::size_t(s.curstring)];
    row = SetBit(row, s.curpos, GetBit(row, s.curpos) ? 0 : 1);
  }
  RepaintKeyboard();
}

void TForm39::Panel7MouseDown(TObject*, TMouseButton, TShiftState, int, int) { latch(); }

// The direct call takes the first step at once and the timer repeats it. Interval 500 marks a new
// press for Timer1Timer, so it must be set before that call.
void TForm39::arrow_down() {
  Timer1->Interval = 500;
  Timer1Timer(Timer1);
  Timer1->Enabled = true;
}

void TForm39::Timer1Timer(TObject*) {
  // The interval doubles as the repeat state: the direct call turns 500 into 499, the first real
  // tick turns 499 into 100, and the cursor then steps every 100 ms. With these two tests swapped,
  // 500 would fall to 100 in one call and the long first pause would be lost.
  if (Timer1->Interval == 499) Timer1->Interval = 100;
  if (Timer1->Interval == 500) Timer1->Interval = 499;
  noteinput::Arrows held;
  held.shift = Lg::IsPushed(VK_SHIFT);
  held.ctrl = Lg::IsPushed(VK_CONTROL);
  const std::pair<int, bool noteinput::Arrows::*> order[] = {{VK_RIGHT, &noteinput::Arrows::right},
                                                             {VK_LEFT, &noteinput::Arrows::left},
                                                             {VK_UP, &noteinput::Arrows::up},
                                                             {VK_DOWN, &noteinput::Arrows::down}};
  for (const auto& [vk, flag] : order) {
    if (!Lg::IsPushed(vk)) continue;
    // Each held arrow gets its own move_cursor call with a single flag, so Right and Up together
    // give two calls with a repaint after each.
    noteinput::Arrows one = held;
    one.*flag = true;
    noteinput::move_cursor(Unit39::inst, one, view_keys(), Unit39::size2M);
    RepaintKeyboard();
  }
}

// The pad flags are set first because arrow_down runs a cursor step at once.
void TForm39::Image8MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  Lg::preup = Sender == Panel11 || Sender == Image7;
  Lg::predown = Sender == Panel9 || Sender == Image10;
  Lg::preleft = Sender == Panel8 || Sender == Image9;
  Lg::preright = Sender == Panel6 || Sender == Image8;
  arrow_down();
}

void TForm39::Image8MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Lg::preup = Lg::predown = Lg::preleft = Lg::preright = false;
  Timer1->Enabled = false;
}

// The cursor fields mean a note, a fret or a grid cell depending on the instrument, so old values
// cannot be kept. All start from 0; the piano then gets note 60 with the view starting at 50.
void TForm39::changeinst1Click(TObject*) {
  noteinput::Instrument& s = Unit39::inst;
  s.instype = (s.instype + 1) % 3;
  ResetK();
  s.curpos = 0;
  s.curstring = 0;
  s.startpos = 0;
  if (s.instype == noteinput::kPiano) {
    Label9->Caption = "A-1D";
    s.curpos = 60;
    s.startpos = 50;
    s.maxnote = 119;
  } else if (s.instype == noteinput::kGuitar) {
    Label9->Caption = "654321-1D";
    s.maxnote = 20;
  } else {
    s.maxnote = Unit39::size1M - 1;
  }
  select_program();
  if (s.instype == noteinput::kDrums) RepaintInst2();
  TForm23::MIDIshutup();
  RepaintKeyboard();
}

void TForm39::RepaintInst2() {
  // Without this test a call under the piano or guitar would replace their maxnote and caption
  // with those of the drum grid.
  if (Unit39::instype != noteinput::kDrums) return;
  noteinput::set_drum_length(Unit39::inst, Unit39::size1M);
  Label9->Caption = AnsiString(noteinput::drum_style(Unit39::size1M, Unit39::size2M));
  RepaintKeyboard();
}

// Works as a switch: a call during playback stops it. A start plays the first cell directly,
// because the timer's first tick comes a whole interval later.
void TForm39::DrumTimerPlay() {
  if (dtimer->Enabled) {
    dtimer->Enabled = false;
    return;
  }
  Unit39::dtplay = 0;
  for (const noteinput::DrumRow& d : noteinput::kDrumTable) send(noteinput::note_off(9, d.note, 0));
  // One cell lasts curstep / size2M ms: 1000 / 4 gives 250. The inner max prevents a division by
  // zero, the outer one keeps the interval at 1 ms or more.
  dtimer->Interval = std::max(1, Unit39::curstep / std::max(1, Unit39::size2M));
  dtimerTimer(dtimer);
  dtimer->Enabled = true;
}

// dtplay counts through two passes of the grid. With 16 cells the 17th call plays cell 0 again,
// and after the 32nd dtplay is 32, above 31, so the timer stops. The hits and the length are read
// at each tick, so edits made during playback take effect.
void TForm39::dtimerTimer(TObject*) {
  const int len = Unit39::maxnote + 1;
  const int k = len > 0 ? Unit39::dtplay % len : 0;
  for (int r = 0; r < noteinput::kDrumRows; ++r) {
    if (!GetBit(Unit39::drumpushed[std::size_t(r)], k)) continue;
    const int note = noteinput::kDrumTable[std::size_t(r)].note;
    send(noteinput::note_off(9, note, 0));
    send(noteinput::note_on(9, note, 127));
  }
  ++Unit39::dtplay;
  if (Unit39::dtplay > 2 * len - 1) {
    dtimer->Enabled = false;
    for (const noteinput::DrumRow& d : noteinput::kDrumTable) send(noteinput::note_off(9, d.note, 0));
  }
}
