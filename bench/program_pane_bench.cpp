// A long program opened in a program pane, at 10^4, 10^5 and 10^6 short lines (8 bytes a line
// on average, CR LF): the cost must grow with the text, not with its square.
//   ReadProgramLines   the file read into a list of lines: what its bytes cost.
//   OpenProgramPane    the sound editor's pane opening the same file through its window, as the
//                      user does (the file dialog answered): read, the pane filled, the WBR
//                      colouring, the caret, then the window's pending events handled once;
//                      rss_mb is the process's resident memory with the program in the pane.
//   FillInOneGo        a rich-text control of the pane's size filled from the list of lines,
//   SetWholeText       the same text given to the same control as its text (the control's own
//                      way to take a text, the floor of any fill), and
//   FillLineByLine     the same lines added one at a time, as the panes filled before (10^4,
//                      3 x 10^4 and 10^5 lines only: 10^6 took many minutes).
//                      The three the same lines into the same kind of control, laid out to the
//                      end (the end's position asked) inside the timing.
// All on the interface thread, one thread; the file in the page cache (written before the timing).
// The _BigO and _RMS rows are the library's fit of time against lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/create_forms.h"
#include "app_bench.h"
#include "own_folder.h"
#include "platform/forms.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "platform/strings.h"
#include "sound/form31.h"
#include "ui/lg.h"

namespace {

const char* const kLines[] = {"P 1,0,12,0", "SS 2", "// x", "PL 2,1,5S,1S", "N 8000,8", "X1:", "CALL X1", "SA 1,0.5"};

// The program of n lines in the bench's own folder, made once per size.
std::string program_file(int n) {
  static const bench::OwnFolder folder("morlinta-pane-bench");
  const std::string path = folder.path + std::to_string(n) + ".wbr";
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < n; ++i) out << kLines[i % 8] << "\r\n";
  }
  return path;
}

// The process's resident memory now (the pane holding the program), in MB.
double resident_mb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The fit against the count of lines, and the time a line.
void count_lines(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.counters["per_line"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
}

void BM_ReadProgramLines(benchmark::State& state) {
  const AnsiString file = AnsiString::FromUtf8(program_file(int(state.range(0))));
  for (auto _ : state) {
    TStringList lines;
    lines.LoadFromFile(file);
    benchmark::DoNotOptimize(lines.GetCount());
  }
  count_lines(state);
}
BENCHMARK(BM_ReadProgramLines)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_OpenProgramPane(benchmark::State& state) {
  const std::string file = program_file(int(state.range(0)));   // the program folder first
  static const bool made = [] {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    Form31->Show();
    Form31->program1Click(Form31);   // the pane shown, as F3 shows it
    return true;
  }();
  (void)made;
  for (auto _ : state) {
    state.PauseTiming();
    Form31->RichEdit1->Text = "X";
    Application->ProcessMessages();
    platform::ModalAnswer a;
    a.result = 1;
    a.file_name = file;
    platform::queue_modal_answer(a);
    state.ResumeTiming();
    Form31->Panel19Click(Form31);
    benchmark::DoNotOptimize(Form31->RichEdit1->ContentHeight());
    Application->ProcessMessages();
  }
  if (Form31->RichEdit1->Lines->Count != state.range(0)) state.SkipWithError("the pane holds another count of lines");
  count_lines(state);
  state.counters["rss_mb"] = resident_mb();
}
BENCHMARK(BM_OpenProgramPane)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

// A control as the pane has it (no wrapping, the pane's size) and the lines, read untimed.
struct PaneEdit {
  TRichEdit edit{nullptr};
  TStringList lines;
  explicit PaneEdit(int n) {
    edit.WordWrap = false;
    edit.SetBounds(0, 0, 420, 500);
    lines.LoadFromFile(AnsiString::FromUtf8(program_file(n)));
  }
  // Asks where the text ends: the control lays it out to the end first.
  void laid_out() { benchmark::DoNotOptimize(edit.PosFromChar(edit.GetTextLen())); }
};

void BM_FillInOneGo(benchmark::State& state) {
  PaneEdit p(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    p.edit.Clear();
    state.ResumeTiming();
    p.edit.Lines->Assign(&p.lines);
    p.laid_out();
  }
  count_lines(state);
}
BENCHMARK(BM_FillInOneGo)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SetWholeText(benchmark::State& state) {
  PaneEdit p(int(state.range(0)));
  const AnsiString text = p.lines.Text;
  for (auto _ : state) {
    state.PauseTiming();
    p.edit.Clear();
    state.ResumeTiming();
    p.edit.Text = text;
    p.laid_out();
  }
  count_lines(state);
}
BENCHMARK(BM_SetWholeText)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FillLineByLine(benchmark::State& state) {
  PaneEdit p(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    p.edit.Clear();
    state.ResumeTiming();
    for (const AnsiString& line : p.lines.lines()) p.edit.Lines->Add(line);
    p.laid_out();
  }
  count_lines(state);
}
BENCHMARK(BM_FillLineByLine)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
