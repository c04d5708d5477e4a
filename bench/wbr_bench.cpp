// The WBR program language's hot paths: colouring a 20 000-line program (the scan alone and the
// whole colouring of a rich-text control) beside pygmentize highlighting the same text, the
// interpreter running 100 000 parameter lines, and a 3-minute program of 10 000 PL notes
// rendered in memory and in files beside libfluidsynth rendering the same notes in memory (one
// sampled voice per note, no effects; see BM_FluidSynthSameNotes).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <fluidsynth.h>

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

// The same notes played by libfluidsynth in this process into a 16-bit stereo buffer of the whole
// length, as BM_RenderNotesMemory renders them: the sound font is loaded once before the timed
// loop, reverb and chorus are off, one thread, straight-line interpolation (ours draws the line
// between two frames too) and the release shortened to nothing, so that each voice ends with its
// 0.1 s note as ours does. Note-ons and -offs fall on their exact frames: the synthesizer renders
// up to each event's frame, then takes the event.
void BM_FluidSynthSameNotes(benchmark::State& state) {
  const char* font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (!std::filesystem::exists(font)) {
    state.SkipWithError("the sound font is missing (scripts/deps installs timgm6mb-soundfont)");
    return;
  }
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", 44100);
  fluid_settings_setnum(settings, "synth.gain", 0.5);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, font, 1) == FLUID_FAILED) {
    state.SkipWithError("fluidsynth did not load the sound font");
  } else {
    fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
    fluid_synth_set_gen(synth, 0, GEN_VOLENVRELEASE, -12000.0f);
    struct Event { long frame; bool on; int key; };
    std::vector<Event> events;
    for (int k = 0; k < kNotes; ++k) {
      const int key = 60 + note_pitch(k);
      events.push_back({std::lround(note_start(k) * 44100), true, key});
      events.push_back({std::lround((note_start(k) + 0.1) * 44100), false, key});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    const long frames = 180L * 44100;
    std::vector<std::int16_t> out(std::size_t(frames) * 2);
    for (auto _ : state) {
      fluid_synth_system_reset(synth);
      fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
      fluid_synth_set_gen(synth, 0, GEN_VOLENVRELEASE, -12000.0f);
      long done = 0;
      const auto render_to = [&](long frame) {
        for (long n; (n = std::min(frame, frames) - done) > 0; done += n) {
          n = std::min(n, 8192L);
          fluid_synth_write_s16(synth, int(n), out.data(), int(2 * done), 2, out.data(), int(2 * done + 1), 2);
        }
      };
      for (const Event& e : events) {
        render_to(e.frame);
        if (e.on) fluid_synth_noteon(synth, 0, e.key, 100);
        else fluid_synth_noteoff(synth, 0, e.key);
      }
      render_to(frames);
      benchmark::DoNotOptimize(out.data());
    }
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  state.SetItemsProcessed(state.iterations() * kNotes);
}
// The pair back to back, then the file mode alone.
BENCHMARK(BM_RenderNotesMemory)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FluidSynthSameNotes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RenderNotesFiles)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
