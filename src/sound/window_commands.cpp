// src/sound/window_commands.cpp: commands of the sound editor window: the information toggle,
// undo, help, Go to with the selection rule, New sound, and the note input opener.
#include <algorithm>
#include <cmath>

#include "canvas/form1.h"
#include "platform/sysutils.h"
#include "sound/ask.h"
#include "platform/timer.h"
#include "sound/window_hooks.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

// Window commands that act on the sound through the shared Unit31 position, selection and format.
// Undo, Go to and New sound first take an OperationGuard and do nothing when it is not active. Go
// to moves the position and lets the selection follow it, while New sound writes a one-line N
// program into RichEdit2 and has the Run entry execute it.
void TForm31::addinfo1Click(TObject*) {
  Panel28->Color = Panel28->Color == Lg::flagon ? clWhite : Lg::flagon;
  LoadAndShowTempWAV();
}

void TForm31::dound1Click(TObject*) {
  const sound::OperationGuard guard;
  if (!guard.active()) return;
  DoUndo();
}

void TForm31::help1Click(TObject*) {
  AnsiString page;
  Lg::HLP(3, page);
  Unit1::CallForHelp(page);
}

// While Panel14 is not white, only the selection's end follows the position, so it may land before
// the start. Otherwise an existing selection stays and an empty one collapses onto the position.
void TForm31::SelectionToCurpos() {
  if (Panel14->Color != clWhite) Unit31::selfinish = Unit31::curpos;
  else if (!Unit31::wassel) Unit31::selstart = Unit31::selfinish = Unit31::curpos;
}

void TForm31::goto1Click(TObject*) {
  const sound::OperationGuard guard;
  if (!guard.active()) return;
  std::int32_t si = 0, sp = Unit31::lastgopos;
  const int item = sound::ask_menu(44, si, sp);
  if (item < 0) return;
  Unit31::lastgopos = item;
  // The two ends may be in either order, so they are sorted before use.
  const std::int64_t ss = std::min(Unit31::selstart, Unit31::selfinish);
  const std::int64_t sf = std::max(Unit31::selstart, Unit31::selfinish);
  int v = 0;
  switch (item) {
    case 0:
      if (!sound::ask_number(int(Unit31::curpos), 849, 850, 851, "#:", v)) return;
      Unit31::curpos = v;
      break;
    case 1:
      if (!sound::ask_number(int(Unit31::curpos * 1000 / std::max(1, Unit31::discrfreq)), 849, 852, 853, "T:", v))
        return;
      // Milliseconds to samples: 1500 at a rate of 44100 gives 66150.
      Unit31::curpos = std::int64_t(std::floor((long double)v / 1000 * Unit31::discrfreq));
      break;
    case 2: Unit31::curpos = 0; break;
    case 3: Unit31::curpos = Unit31::datamlen - 1; break;
    case 4: Unit31::curpos = Random(Unit31::datamlen); break;
    case 5: Unit31::curpos = ss; break;
    case 6: Unit31::curpos = sf; break;
    // The + 1 lets the last sample be drawn too: for 100 to 103, Random(4) adds 0 to 3.
    case 7: Unit31::curpos = ss + Random(int(sf - ss + 1)); break;
    case 8: ToNextCut(); return;
    default: return;
  }
  SelectionToCurpos();
  LoadAndShowTempWAV();
}

void TForm31::nfile1Click(TObject*) {
  const sound::OperationGuard guard;
  if (!guard.active()) return;
  int rate = 0;
  if (!sound::ask_rate(Unit31::discrfreq, rate) || rate <= 0) return;
  // Rows pair bits and channels: 0 and 1 are 8-bit mono and stereo, 2 and 3 the same in 16-bit.
  std::int32_t fi = 0, fp = (Unit31::bitspersample == 16 ? 2 : 0) + (Unit31::numchan == 2 ? 1 : 0);
  const int format = sound::ask_menu(45, fi, fp);
  if (format < 0) return;
  std::int32_t li = 0, lp = 0;
  const int kind = sound::ask_menu(48, li, lp);
  if (kind < 0) return;
  // The undo point is kept even when the length question is cancelled; a new sound that cannot
  // be written drops it (the run puts everything back).
  if (!begin_edit()) return;
  const UndoSettle settle{this};
  const int bits = format >= 2 ? 16 : 8, chans = format % 2 + 1;
  AnsiString length;
  int v = 0;
  if (kind == 0) {
    if (!sound::ask_number(Unit31::datamlen, 859, 860, 861, ui::gr_text(889), v)) return;
    length = IntToStr(v);
  } else {
    const int ms = int(std::floor((long double)Unit31::datamlen / std::max(1, Unit31::discrfreq) * 1000));
    if (!sound::ask_number(ms, 859, 860, 862, ui::gr_text(890), v)) return;
    // The quotient keeps the sign only from -1000 down; -250 gives "0.250S", so the next line adds
    // the minus.
    length = IntToStr(v / 1000) + "." + GetAddZero(IntToStr(std::abs(v % 1000)), 3) + "S";
    if (v < 0 && v > -1000) length = "-" + length;
  }
  RichEdit2->Lines->Clear();
  RichEdit2->Lines->Add("N " + IntToStr(rate) + "," + IntToStr(bits) + "," + IntToStr(chans) + "," + length);
  // Makes ScriptLaunch run RichEdit2 without taking its own guard or undo point, as both are held
  // here. It must be cleared afterwards, or the Run button would keep running RichEdit2.
  Unit31::runother = true;
  try {
    Panel16Click(this);
  } catch (...) {
  }
  LoadAndShowTempWAV();
  Unit31::runother = false;
}

void TForm31::noteinput1Click(TObject*) {
  if (!Panel18->Visible) return;
  if (sound::hooks::show_note_input) sound::hooks::show_note_input();
}
