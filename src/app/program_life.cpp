// The main window's part in the program's life: first show, the command line, exit and the
// language switch.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/form4.h"
#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "formats/form17.h"
#include "canvas/unit1_globals.h"
#include "formats/form21.h"
#include "music/form23.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/base/program_folder.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "sound/store/work_files.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

void TForm1::FormShow(TObject*) {
  RedrawMenu();
  DrawIconTextToTool();   // the picker that holds the tool icons exists only now
  if (Unit1::firstrun) {
    Unit1::firstrun = false;
    if (Form4) Form4->ShowModal();   // returns once the start-up sequence has run
  } else {
    Timer5->Enabled = true;
  }
}

void TForm1::RunCommandLine() {
  Show();
  Timer5->Enabled = true;
  const std::vector<AnsiString>& args = program_args;
  if (args.empty() && !N147->Checked) return;
  AnsiString request = args.empty() ? AnsiString("/rs") : args[0];
  // The tool keys belong to Timer5; a file name split at its blanks is joined again.
  const bool tool_key = request == "-vrib" || request == "-oxa" || request == "-tavik" || request == "-wubra";
  if (tool_key) return;
  for (std::size_t i = 1; i < args.size(); ++i) request = request + " " + args[i];
  Unit1::preopn = true;
  Unit1::preopnfil = request;
  Application->ProcessMessages();
  N6Click(Unit1::Form1);
}

namespace {
bool g_exit_waits = false;   // the exit was confirmed and waits for running work to end
}  // namespace

void TForm1::N5Click(TObject* Sender) {
  if (g_exit_waits) return;
  // Work that pumps messages (an effect, a download, a playback) would go on with the pictures
  // freed and the work files deleted, and a download would never end: it ends first (one that can
  // stop stops, as Cancel leaves it), then the program exits. Asked before the question, whose
  // window lets the main window's own hold go.
  const int work = platform::jobs_loop_depth();
  if (Sender != Image1) {
    if (Unit1::MsgBoxYesNo(ui::gr_text(6), ui::gr_text(5)) != 6) return;
  }
  // From here on nothing the user typed or a timer asks for acts: the keys a job held until its
  // end would otherwise run their commands on the pictures freed below (a Ctrl+Z undid on them).
  platform::close_input();
  if (work >= 0) {
    g_exit_waits = true;
    platform::after_jobs(work, [this] {
      g_exit_waits = false;
      N5Click(Image1);
    });
    return;
  }
  Unit1::quitting = true;
  sound::release_work_files();
  try {
    SaveSession();   // each file guarded inside
  } catch (...) {
  }
  try {
    TForm17::FreeCap();
  } catch (...) {
  }
  for (TBitmap** b : {&Unit1::bm, &Unit1::compbm, &Unit1::zoompic, &Unit1::bm256, &Unit1::cbm, &Unit1::cbm256,
                      &Unit1::imbm})
    Lg::fo(*b);
  Unit1::wascb = false;
  ZeroBMpointers();
  if (Form21.made()) Form21->Panel5Click(Form21);
  // Mended: settings that could not be written were lost without a word.
  for (auto [save, name] : {std::pair{&TForm4::SaveMlnIni, "mln.ini"}, std::pair{&TForm4::SaveVribIni, "vrib.ini"}}) {
    try {
      (Form4->*save)();
    } catch (const Exception& e) {
      canvas::report_write_failure(AnsiString::FromUtf8(platform::program_folder() + name), e.Reason);
    } catch (...) {
      report_write_failure(AnsiString::FromUtf8(platform::program_folder() + name));
    }
  }
  Application->Terminate();
}

void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
  // Closing always goes through the exit routine, which ends the application itself.
  CanClose = false;
  N5Click(nullptr);
}

void TForm1::N10Click(TObject*) {
  N10->Checked = English1->Checked;
  English1->Checked = !N10->Checked;
  Lg::CurLang = N10->Checked ? 0 : 1;
  Lg2::CurLang = Lg::CurLang;
  Unit1::Recreation();
  ShowTitla();
}

void TForm1::English1Click(TObject*) { N10Click(Form1); }
