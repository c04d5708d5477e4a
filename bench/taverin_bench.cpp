// The scripted painting editor's colouring of a 1 MB script (the scan alone and the whole
// colouring of a rich-text control) beside pygmentize highlighting the same file as HTML.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app_bench.h"
#include "platform/forms.h"
#include "platform/rich_edit.h"
#include "tools/taverin/templates.h"
#include "tools/taverin/unit37.h"
#include "ui/syntax_colour.h"

namespace {
// The picture sample repeated up to 1 MB, CR LF breaks.
const std::string& script() {
  static const std::string text = [] {
    std::string one;
    // The sample comes as separate lines, so the breaks are added here.
    for (const std::string& l : taverin::div_script(1, "Done")) one += l + "\r\n";
    // Whole samples are appended until the size reaches 1,048,576 bytes, so the text may run past
    // that by less than one sample: a 3000-byte sample would be added 350 times, giving 1,050,000
    // bytes. An empty sample would never end the loop.
    std::string t;
    while (t.size() < (1u << 20)) t += one;
    return t;
  }();
  return text;
}

void BM_ScanScript(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ui::scan_syntax(script(), Unit37::syntax));
  state.SetBytesProcessed(state.iterations() * std::int64_t(script().size()));
}
BENCHMARK(BM_ScanScript)->Unit(benchmark::kMillisecond);

void BM_ColourScriptEditor(benchmark::State& state) {
  TRichEdit edit(nullptr);
  edit.WordWrap = false;
  // Loaded before the loop, so that filling the control is not timed; the later iterations colour
  // text that has already been coloured.
  edit.Text = script().c_str();
  for (auto _ : state) ui::colour_syntax(&edit, Unit37::syntax);
  state.SetBytesProcessed(state.iterations() * std::int64_t(script().size()));
}
BENCHMARK(BM_ColourScriptEditor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PygmentizeSameScript(benchmark::State& state) {
  if (std::system("command -v pygmentize >/dev/null 2>&1") != 0) {
    state.SkipWithError("pygmentize is not installed (scripts/deps installs python3-pygments)");
    return;
  }
  // The folder name is fixed, so a later run finds the same folder and overwrites its files.
  const auto dir = std::filesystem::temp_directory_path() / "morlinta_taverin_bench";
  std::filesystem::create_directories(dir);
  const std::string in = (dir / "script.htm").string(), out = (dir / "script.html").string();
  // The temporary stream closes at the end of this statement, which puts the whole script on disk
  // before pygmentize reads it. Binary mode keeps the CR LF breaks as they are.
  std::ofstream(in, std::ios::binary) << script();
  // Naming the lexer spares pygmentize from choosing one by file name.
  const std::string cmd = "pygmentize -l html -f html -o '" + out + "' '" + in + "'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("pygmentize failed");
  state.SetBytesProcessed(state.iterations() * std::int64_t(script().size()));
}
BENCHMARK(BM_PygmentizeSameScript)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
