// The WBR program language's hot paths: colouring a 20 000-line program (the scan alone and the
// whole colouring of a rich-text control) beside pygmentize highlighting the same text, the
// interpreter running 100 000 parameter lines, and a 3-minute program of 10 000 PL notes
// rendered in memory and in files beside FluidSynth rendering the same notes from a MIDI file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app_bench.h"
#include "platform/forms.h"
#include "platform/rich_edit.h"
#include "platform/base/program_folder.h"
#include "sound/wbr/instruments.h"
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
// 10 000 notes of 0.1 s over 180 s, pitches walking over two octaves.
constexpr int kNotes = 10000;
int note_pitch(int k) { return (k * 7) % 24 - 12; }
double note_start(int k) { return 180.0 * k / kNotes; }

std::vector<std::string> note_program() {
  std::vector<std::string> lines = {"N 44100,16,2,180S", "LS 1,44100,16,1,0.2", "SF 1,0.005S,0.01S"};
  char buf[64];
  for (int k = 0; k < kNotes; ++k) {
    std::snprintf(buf, sizeof buf, "PL 1,0,%.3fS,0.1S,%d", note_start(k), note_pitch(k));
    lines.push_back(buf);
  }
  return lines;
}

std::string bench_folder() {
  const auto dir = std::filesystem::temp_directory_path() / "morlinta_wbr_bench/";
  std::filesystem::create_directories(dir);
  return dir.string();
}

void render_notes(benchmark::State& state, bool files) {
  const std::vector<std::string> lines = note_program();
  const std::string dir = bench_folder();
  for (auto _ : state) {
    wbr::LinesHost host(lines);
    wbr::RunState st;
    wbr::MemoryInstrumentFiles mem;
    wbr::FolderInstrumentFiles disk(AnsiString::FromUtf8(dir));
    std::unique_ptr<wbr::SoundTarget> sound;
    if (files) {
      std::ofstream(dir + "wavedata.tmp", std::ios::binary).flush();
      sound = std::make_unique<wbr::FileSound>(AnsiString::FromUtf8(dir + "wavedata.tmp"),
                                               AnsiString::FromUtf8(dir + "wavedata.new"));
      st.files = &disk;
      st.usememinst = false;
    } else {
      sound = std::make_unique<wbr::MemorySound>();
      st.files = &mem;
    }
    if (wbr::run_program(host, *sound, st).failed) state.SkipWithError("the program failed");
  }
  state.SetItemsProcessed(state.iterations() * kNotes);
}
void BM_RenderNotesMemory(benchmark::State& state) { render_notes(state, false); }
void BM_RenderNotesFiles(benchmark::State& state) { render_notes(state, true); }
BENCHMARK(BM_RenderNotesMemory)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RenderNotesFiles)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same notes as a type-0 MIDI file: 480 ticks per quarter at 120 beats per minute, so a
// tick is 1/960 s.
std::string note_midi() {
  struct Ev { long tick; std::uint8_t status, a, b; };
  std::vector<Ev> ev;
  for (int k = 0; k < kNotes; ++k) {
    const long on = std::lround(note_start(k) * 960), off = std::lround((note_start(k) + 0.1) * 960);
    const std::uint8_t key = std::uint8_t(60 + note_pitch(k));
    ev.push_back({on, 0x90, key, 100});
    ev.push_back({off, 0x80, key, 0});
  }
  std::stable_sort(ev.begin(), ev.end(), [](const Ev& x, const Ev& y) { return x.tick < y.tick; });
  std::string track;
  auto vlq = [&track](unsigned long v) {
    unsigned char b[5];
    int n = 0;
    do b[n++] = v & 0x7F; while ((v >>= 7) && n < 5);
    while (n > 1) track += char(b[--n] | 0x80);
    track += char(b[0]);
  };
  long last = 0;
  for (const Ev& e : ev) {
    vlq(unsigned(e.tick - last));
    last = e.tick;
    track += char(e.status);
    track += char(e.a);
    track += char(e.b);
  }
  vlq(0);
  track += "\xFF\x2F";
  track += char(0);
  auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  std::string midi = "MThd" + be32(6) + std::string{0, 0, 0, 1, 0x01, char(0xE0)};
  midi += "MTrk" + be32(std::uint32_t(track.size())) + track;
  return midi;
}

void BM_FluidSynthSameNotes(benchmark::State& state) {
  const char* font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (std::system("command -v fluidsynth >/dev/null 2>&1") != 0 || !std::filesystem::exists(font)) {
    state.SkipWithError("fluidsynth or its sound font is missing (scripts/deps installs them)");
    return;
  }
  const std::string dir = bench_folder();
  std::ofstream(dir + "notes.mid", std::ios::binary) << note_midi();
  const std::string cmd = std::string("fluidsynth -ni -g 0.5 -r 44100 -F '") + dir + "notes.wav' " + font + " '" + dir +
                          "notes.mid' >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("fluidsynth failed");
  state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_FluidSynthSameNotes)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
