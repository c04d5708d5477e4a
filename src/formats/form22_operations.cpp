// TForm22: the sequence operations of the Effects menu: shift/copy and freeze frame through the
// main window's commands, and the others over the frame files with their number questions.
#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "formats/form22.h"
#include "formats/frame_globals.h"
#include "formats/frame_sequence_ops.h"
#include "platform/edits.h"
#include "platform/sysutils.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"

namespace {

// Runs operations on a range of numbered frame files and shows their progress in the window's info
// panel. Most methods take the range from operation_range, ask for a number if they need one, pass
// the folder from frames() to a routine in formats, then redraw with RepaintAll. Shift/copy and
// freeze frame instead leave presets in Unit1 globals for existing commands, so the presets must
// be set before the call.
AnsiString gr(int id) { return ui::gr_text(id); }
TForm1* main_form() { return Unit1::Form1; }

// The number dialog; false on cancel, else the value in n.
bool ask_number(int start, const AnsiString& title, const AnsiString& s1, const AnsiString& s2,
                const AnsiString& label, int& n) {
  Unit1::ld = true;
  if (!main_form()->InputNumber(start, title, s1, s2, label)) return false;
  // The answer is left in Form13's spin box, which ShiftCopy also writes to, so it is copied out
  // at once.
  n = int(Form13->SpinEdit1->Value);
  return true;
}

// The overwrite question (list menu 23) for a frame's name.
int ask_overwrite(const std::string& name) {
  // The name travels through a global, so it must be set before the list opens.
  Lg::rewrit = AnsiString(name);
  int si = 0, sp = 0;
  return canvas::choose_from_list(23, si, sp);
}

}  // namespace

void TForm22::ShiftCopy() {
  int a = 0, b = 0;
  operation_range(a, b);
  Unit1::sh_prefile = true;
  Unit1::sh_prefilename = Unit22::curpath + IntToStr(a) + Unit22::curext;
  Unit1::sh_prevals = false;
  // The range goes into the dialog's own boxes: frames 5 to 9 give 5 and 9.
  Form13->SpinEdit1->Value = a;
  Form13->SpinEdit2->Value = b;
  run_shift_copy();
}

void TForm22::StopFrame() {
  int a = 0, b = 0;
  operation_range(a, b);
  Unit1::stf_prefile = true;
  Unit1::stf_prefilename = Unit22::curpath + IntToStr(a) + Unit22::curext;
  // Only a real range presets the last frame: 5 to 9 gives true and 9, frame 5 alone gives false.
  Unit1::stf_prevals = a != b;
  Unit1::stf_preval1 = b;
  // Swallowing the exception lets RepaintAll below run after a failed command too.
  try {
    main_form()->N129Click(Unit22::Form22);
  } catch (...) {
    // the command has shown its own questions and messages
  }
  RepaintAll();
}

namespace {
// Progress of an operation into the window's info panel.
formats::SeqProgress panel_progress(TForm22* f) {
  // The callback holds a plain pointer, so it must not outlive the window.
  return [f](int id, int pos, int max) { f->spbar(true, gr(id), pos, max); };
}
}  // namespace

void TForm22::MultiStopFrame() {
  int a = 0, b = 0, n = 0;
  operation_range(a, b);
  if (!ask_number(2, gr(598), gr(599), gr(600), gr(601), n)) {
    RepaintAll();
    return;
  }
  if (n <= 1) return;
  formats::DiskFrameFolder folder = frames();
  formats::multi_freeze(folder, a, b, n, panel_progress(this));
  RepaintAll();
}

void TForm22::Reverse() {
  int a = 0, b = 0;
  operation_range(a, b);
  formats::DiskFrameFolder folder = frames();
  formats::reverse_frames(folder, a, b, panel_progress(this));
  RepaintAll();
}

void TForm22::Repeating() {
  int a = 0, b = 0, n = 0;
  operation_range(a, b);
  if (!ask_number(1, gr(602), gr(603), gr(604), gr(605), n)) {
    RepaintAll();
    return;
  }
  if (n <= 0) return;
  formats::DiskFrameFolder folder = frames();
  formats::repeat_frames(folder, a, b, n, ask_overwrite, panel_progress(this));
  RepaintAll();
}

void TForm22::Randomix() {
  int a = 0, b = 0;
  operation_range(a, b);
  // A single frame has no other order.
  if (a == b) return;
  formats::DiskFrameFolder folder = frames();
  formats::random_mix(folder, a, b, [](int n) { return Random(n); }, panel_progress(this));
  RepaintAll();
}

void TForm22::Speedup() {
  int a = 0, b = 0, m = 0;
  operation_range(a, b);
  // Both ends count: frames 10 to 19 make 10.
  const int len = b - a + 1;
  if (!ask_number(len, gr(606), gr(607) + IntToStr(len), gr(608), gr(609), m)) {
    RepaintAll();
    return;
  }
  // The dialog starts at len, so accepting it unchanged does nothing.
  if (m == len || m <= 0) return;
  formats::DiskFrameFolder folder = frames();
  formats::speed_change(folder, a, b, m, ask_overwrite, panel_progress(this));
  RepaintAll();
}

void TForm22::InsertInterval() {
  int n = 0;
  if (!ask_number(1, gr(644), gr(645), gr(646), gr(647), n)) {
    RepaintAll();
    return;
  }
  formats::DiskFrameFolder folder = frames();
  // Works from the current frame and ignores the selection.
  formats::insert_interval(folder, Unit22::curfram, n, panel_progress(this));
  RepaintAll();
}
