// The WBR program language's hot paths: colouring a 20 000-line program (the scan alone and the
// whole colouring of a rich-text control) beside pygmentize highlighting the same text, and the
// interpreter running 100 000 parameter lines.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/forms.h"
#include "platform/rich_edit.h"
#include "sound/wbr/interpreter.h"
#include "ui/syntax_colour.h"

namespace {
constexpr ui::SyntaxOptions kSound{wbr::kReswords, 25, false, false};

const std::string& program() {
  static const std::string text = [] {
    const char* lines[] = {"// verse", "LS 1,44100,16,1,0.5", "SA 1,0.8", "PL 1,0,10S,0.5S,3",
                           "L 2,\"drum.ins\"", "Beat:", "CALL Beat", "P 2,1,1.25S,0"};
    std::string t;
    for (int k = 0; k < 20000; ++k) t += std::string(lines[k % 8]) + "\r\n";
    return t;
  }();
  return text;
}

void BM_ScanProgram(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ui::scan_syntax(program(), kSound));
  state.SetBytesProcessed(state.iterations() * std::int64_t(program().size()));
}
BENCHMARK(BM_ScanProgram)->Unit(benchmark::kMillisecond);

void BM_ColourRichEdit(benchmark::State& state) {
  TRichEdit edit(nullptr);
  edit.WordWrap = false;
  edit.Text = program().c_str();
  for (auto _ : state) ui::colour_syntax(&edit, kSound);
  state.SetBytesProcessed(state.iterations() * std::int64_t(program().size()));
}
BENCHMARK(BM_ColourRichEdit)->Unit(benchmark::kMillisecond);

// pygmentize has no lexer for this language; the INI lexer does the same kind of work (words,
// comments, quoted strings per line).
void BM_PygmentizeSameText(benchmark::State& state) {
  if (std::system("command -v pygmentize >/dev/null 2>&1") != 0) {
    state.SkipWithError("pygmentize is not installed (scripts/deps installs python3-pygments)");
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / "morlinta_wbr_bench";
  std::filesystem::create_directories(dir);
  const std::string in = (dir / "program.wbr").string(), out = (dir / "program.html").string();
  std::ofstream(in, std::ios::binary) << program();
  const std::string cmd = "pygmentize -l ini -f html -o '" + out + "' '" + in + "'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("pygmentize failed");
  state.SetBytesProcessed(state.iterations() * std::int64_t(program().size()));
}
BENCHMARK(BM_PygmentizeSameText)->Unit(benchmark::kMillisecond);

void BM_RunParameterLines(benchmark::State& state) {
  std::vector<std::string> lines;
  for (int k = 0; k < 100000; ++k) lines.push_back(k % 2 ? "SO 0.5S,1" : "SS 1.5");
  for (auto _ : state) {
    wbr::LinesHost host(lines);
    wbr::MemorySound sound;
    wbr::RunState st;
    st.sound.rate = 44100;
    benchmark::DoNotOptimize(wbr::run_program(host, sound, st));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_RunParameterLines)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::start_application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
