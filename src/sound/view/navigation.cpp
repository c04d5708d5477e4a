// src/sound/view/navigation.cpp: TForm31's keys, cursor steps with auto-repeat, channel choice,
// the selection-mode toggle, and showing and closing the window.
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "sound/view/wave_view.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
// Turns keys, arrow buttons and timer ticks into changes of the cursor, selection and channel held
// in Unit31, then redraws through LoadAndShowTempWAV. Arrow keys and the held arrow buttons share
// one path: start_cursor_repeat takes a step through Timer1Timer, which then repeats until
// stop_cursor_repeat. Panel14's colour is itself the selection-mode flag, white meaning off, so
// changing the colour changes how the cursor treats the selection. FormShow needs the work-file
// lock before it may replace wavedata.tmp.
bool pane_hidden(TForm31* f) { return !f->RichEdit1->Visible; }
bool only_ctrl(TShiftState s) { return s.Contains(ssCtrl) && !s.Contains(ssShift) && !s.Contains(ssAlt); }
bool no_modifier(TShiftState s) { return !s.Contains(ssCtrl) && !s.Contains(ssShift) && !s.Contains(ssAlt); }
}  // namespace

void TForm31::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (sound::OperationGuard::busy()) return;
  const bool ctrl = Lg::IsPushed(VK_CONTROL);
  if (ctrl && (Key == 189 || Key == 109)) {
    Panel12MouseDown(this, mbLeft, TShiftState(), 0, 0);
    return;
  }
  if (ctrl && (Key == 187 || Key == 107)) {
    Panel10MouseDown(this, mbLeft, TShiftState(), 0, 0);
    return;
  }
  // The zoom keys above work either way, but the arrows are taken for the waveform only while
  // RichEdit1 is hidden.
  if (!pane_hidden(this)) return;
  if (Key == VK_UP || Key == VK_DOWN) channel_choice(Key == VK_UP);
  else if (Key == VK_LEFT || Key == VK_RIGHT) start_cursor_repeat();
}

void TForm31::FormKeyUp(TObject*, WORD& Key, TShiftState Shift) {
  if (!pane_hidden(this)) return;
  if (Key == VK_LEFT || Key == VK_RIGHT) {
    // Comes before the busy check, so a release that arrives during an operation still turns the
    // timer off.
    stop_cursor_repeat();
    return;
  }
  if (sound::OperationGuard::busy()) return;
  // These need Ctrl alone: with Shift or Alt also down, nothing runs.
  if (only_ctrl(Shift) && Key == 'Z') dound1Click(this);
  else if (only_ctrl(Shift) && Key == 'C') copysnd1Click(this);
  else if (only_ctrl(Shift) && Key == 'V') pastesnd1Click(this);
  else if (only_ctrl(Shift) && Key == 'X') cutsnd1Click(this);
  else if (no_modifier(Shift) && Key == VK_DELETE) delsnd1Click(this);
}

void TForm31::FormKeyPress(TObject*, char& Key) {
  // Tested before the busy check, so a running program can be stopped even in the middle of an
  // operation; the window stays open.
  if (Key == 27 && ProgramRunning()) {
    m_stop_run = true;   // ends the run as an error of its current line
    return;
  }
  // A key typed during an effect acts on nothing: an Escape there would close the window once
  // the effect ended, and the keys after it would go to the main window.
  if (sound::OperationGuard::busy()) return;
  if (Key == 27) {
    Panel2Click(this);
    return;
  }
  if (Key == ' ' && pane_hidden(this)) Panel14Click(this);
}

void TForm31::start_cursor_repeat() {
  // Key-down messages repeat while a key is held; without this test each would restart the delay
  // and add a step of its own.
  if (Timer1->Enabled) return;
  // The interval doubles as the phase. The direct call below turns 500 into 499, the first real
  // tick turns 499 into 100, so there is one step at once, a pause of about half a second, then a
  // step every 100 ms.
  Timer1->Interval = 500;
  Timer1Timer(Timer1);
  Timer1->Enabled = true;
}

void TForm31::stop_cursor_repeat() {
  Lg::preleft = false;
  Lg::preright = false;
  Timer1->Enabled = false;
}

void TForm31::Timer1Timer(TObject*) {
  // Must stay ahead of the test for 500: the other way round, one call would go from 500 through
  // 499 to 100 and the pause would be lost.
  if (Timer1->Interval == 499) Timer1->Interval = 100;
  if (Timer1->Interval == 500) Timer1->Interval = 499;
  if (sound::OperationGuard::busy()) return;
  using namespace sound;
  const bool alt = Lg::IsPushed(VK_MENU), shift = Lg::IsPushed(VK_SHIFT), ctrl = Lg::IsPushed(VK_CONTROL);
  // k counts screen columns, which cursor_step turns into frames. Ctrl without Shift still gives
  // 1.
  const int k = shift && ctrl ? 100 : (shift ? 10 : 1);
  auto swap_ends = [this] {
    std::swap(Unit31::selstart, Unit31::selfinish);
    Unit31::curpos = Unit31::selfinish;
    LoadAndShowTempWAV();
  };
  // In selection mode the cursor drags the finish end. Outside it both ends stick to the cursor,
  // unless wassel says a finished selection is to be kept.
  auto follow = [this] {
    if (Panel14->Color != clWhite) Unit31::selfinish = Unit31::curpos;
    else if (!Unit31::wassel) Unit31::selstart = Unit31::selfinish = Unit31::curpos;
  };
  if (alt && Lg::IsPushed(VK_RIGHT)) {
    swap_ends();
  } else if (Lg::IsPushed(VK_RIGHT)) {
    Unit31::curpos += cursor_step(k, Unit31::zoom1, Unit31::zoom2);
    // Scrolls just enough to put the cursor on the last visible frame: with mlen 1000 and curstart
    // 0, a step to 1005 gives curstart 6. If the next line pulls the cursor back, clamp_view
    // corrects curstart during the redraw.
    if (Unit31::curpos >= Unit31::curstart + Unit31::mlen) Unit31::curstart = Unit31::curpos - Unit31::mlen + 1;
    if (Unit31::curpos >= Unit31::datamlen) Unit31::curpos = Unit31::datamlen - 1;
    follow();
    LoadAndShowTempWAV();
  }
  if (alt && Lg::IsPushed(VK_LEFT)) {
    swap_ends();
  } else if (Lg::IsPushed(VK_LEFT)) {
    Unit31::curpos -= cursor_step(k, Unit31::zoom1, Unit31::zoom2);
    if (Unit31::curpos < Unit31::curstart) Unit31::curstart = Unit31::curpos;
    if (Unit31::curpos < 0) Unit31::curpos = Unit31::curstart = 0;
    follow();
    LoadAndShowTempWAV();
  }
}

void TForm31::channel_choice(bool up) {
  if (Unit31::numchan == 2) {
    // With two channels the choice cycles through 0 (upper), 1 (both) and 2 (lower), wrapping at
    // either end.
    Unit31::curchan += up ? -1 : 1;
    if (Unit31::curchan < 0) Unit31::curchan = 2;
    if (Unit31::curchan > 2) Unit31::curchan = 0;
  } else {
    Unit31::curchan = 0;
    Unit31::selchan = 0;
  }
  if (Panel14->Color != clWhite) Unit31::selchan = Unit31::curchan;
  LoadAndShowTempWAV();
}

void TForm31::Panel14Click(TObject*) {
  if (Panel18->Visible) return;
  if (Panel14->Color == clWhite) {
    Panel14->Color = Lg::flagon;
    Unit31::wassel = false;
    // Both ends start at the cursor; selstart then stays as the anchor while selfinish follows.
    Unit31::selstart = Unit31::selfinish = Unit31::curpos;
    if (Unit31::numchan == 1) Unit31::curchan = 0;
    Unit31::selchan = Unit31::curchan;
  } else {
    Unit31::selfinish = Unit31::curpos;
    // Switching the mode on and off without moving leaves no selection, so the ends follow the
    // cursor again.
    Unit31::wassel = Unit31::selstart != Unit31::selfinish;
    Panel14->Color = clWhite;
  }
  LoadAndShowTempWAV();
}

void TForm31::Image9MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  if (sound::OperationGuard::busy()) return;
  const bool left = Sender == static_cast<TObject*>(Image9) || Sender == static_cast<TObject*>(Panel8);
  // Set before start_cursor_repeat, because that runs Timer1Timer before it returns.
  Lg::preleft = left;
  Lg::preright = !left;
  start_cursor_repeat();
}

void TForm31::Image9MouseUp(TObject*, TMouseButton, TShiftState, int, int) { stop_cursor_repeat(); }

void TForm31::Image7MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // Going through FormKeyDown gives the button the same busy and RichEdit1 checks as the key.
  WORD key = VK_UP;
  FormKeyDown(this, key, TShiftState());
}

void TForm31::Image10MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  WORD key = VK_DOWN;
  FormKeyDown(this, key, TShiftState());
}

void TForm31::FormShow(TObject*) {
  if (Unit31::posfirst) {
    try {
      RichEdit1->SelStart = 0;
      RichEdit1->SetFocus();
    } catch (...) {
    }
  }
  DoubleBuffered = true;
  // The work files are this program's alone: a second running copy is told so and the
  // window closes instead of sharing them.
  if (!sound::work_files_locked_by_us() && !sound::lock_work_files()) {
    Unit1::MsgBoxStop(sound::work_files_busy_text(), sound::work_files_busy_caption());
    ModalResult = mrCancel;
    return;
  }
  if (!Unit31::wasloaded) {
    try {
      DeleteFile(sound::work_path("wavedata.tmp"));   // a new file: the clipboard may share the old one
      TFileStream f(sound::work_path("wavedata.tmp"), fmCreate);
      // One second of silence: 11025 one-byte mono samples at 11025 Hz, 128 being the midpoint of
      // unsigned 8-bit sound. The fields below must describe exactly this format.
      const std::string silence(11025, char(128));
      f.WriteBuffer(silence.data(), int(silence.size()));
    } catch (const Exception&) {
    }
    Unit31::numchan = 1;
    Unit31::discrfreq = 11025;
    Unit31::bitspersample = 8;
    Unit31::curpos = 0;
    Unit31::datalen = 11025;
    Unit31::datamlen = Unit31::datalen / (Unit31::bitspersample / 8 * Unit31::numchan);
    Unit31::curfil = "";
    Label1->Caption = SoundCaption();
    LoadAndShowTempWAV();
  }
  // A show refused for the lock returns earlier and leaves firstshow set, so WriteUndo still runs
  // on the first show that succeeds.
  if (Unit31::firstshow) {
    WriteUndo();
    Unit31::firstshow = false;
  }
}

void TForm31::FormClose(TObject*, TCloseAction&) { stop_cursor_repeat(); }

void TForm31::Panel2Click(TObject*) { ModalResult = mrCancel; }

void TForm31::opn1Click(TObject* Sender) { Panel5Click(Sender); }
