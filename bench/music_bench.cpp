// The generator's exports of a composed song of about three minutes: the WBR program, the MIDI
// file, and for comparison the built-in synthesizer rendering the same song to samples.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "bench_main.h"
#include "music/engine.h"
#include "platform/devices/midi_out.h"

namespace {

// Times three ways of turning the same composed song into output. Song runs an engine on a
// fixed-seed random source, so its choices repeat from run to run, and on sinks that keep only
// live messages. The two exports call PrepareExport before each write; the synthesizer run first
// plays the song through once, then replays the recorded messages.
class SeededRng : public music::Rng {
public:
  // The distribution needs its lower bound not above its upper, so zero or negative n gives 0; n =
  // 6 gives 0 to 5.
  int random(int n) override { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_gen); }

private:
  std::mt19937 m_gen{42};
};

class Quiet : public music::Sinks {
public:
  std::vector<std::pair<int, std::uint32_t>> events;   // step, message
  // Must point at the engine's step counter before the first live message, which reads through it.
  const int* step = nullptr;
  void live(std::uint32_t m) override { events.push_back({*step, m}); }
  void track(int, std::uint8_t) override {}
  void wbr(const std::string&) override {}
  void status(const std::string&) override {}
};

// A composed song stretched to about three minutes of steps.
struct Song {
  Song() : engine(sinks, rng) {
    sinks.step = &engine.i;
    engine.settings.Akuplet = engine.settings.Bkuplet = 3;
    engine.settings.Avstup = engine.settings.Apripev = engine.settings.Azakl = 1;
    engine.Compose(5);
    engine.Expand();
    engine.c.auto_generate = engine.c.auto_repeat = engine.c.random_theme = false;
    engine.c.st = 125;
    // At 125 ms a step, 180000 ms is 1440 steps. Each pass doubles both vectors: 500 steps would
    // become 1000, then 2000. An empty melody would loop forever.
    while (engine.c.melody.size() * 125 < 180000) {
      // Copies, because insert may not take its range from the vector it grows.
      const auto m = engine.c.melody;
      const auto c = engine.c.chords;
      engine.c.melody.insert(engine.c.melody.end(), m.begin(), m.end());
      engine.c.chords.insert(engine.c.chords.end(), c.begin(), c.end());
    }
  }
  // Sinks and rng stand before engine, whose constructor takes them.
  Quiet sinks;
  SeededRng rng;
  music::Engine engine;
};

void BM_WbrExport(benchmark::State& state) {
  Song song;
  for (auto _ : state) {
    song.engine.PrepareExport();
    benchmark::DoNotOptimize(music::wbr_program(song.engine, music::WbrTexts{}));
  }
}
BENCHMARK(BM_WbrExport)->Unit(benchmark::kMillisecond);

void BM_MidiFileExport(benchmark::State& state) {
  Song song;
  const std::string path = (std::filesystem::temp_directory_path() / "music_bench.mid").string();
  for (auto _ : state) {
    song.engine.PrepareExport();
    music::write_midi_file(song.engine, path);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_MidiFileExport)->Unit(benchmark::kMillisecond);

// The synthesizer renders the song's live messages at their step times (44100 Hz stereo).
void BM_SynthRender(benchmark::State& state) {
  Song song;
  song.engine.Play();
  for (int guard = 0; song.engine.c.timer1_enabled && guard < 100000; ++guard) song.engine.Step();
  const auto events = song.sinks.events;
  // Integer division: 5512 frames, the half dropped.
  const int frames_per_step = 44100 * 125 / 1000;
  for (auto _ : state) {
    auto synth = platform::SoftSynth::create();
    if (!synth) {
      state.SkipWithError("no General MIDI soundfont");
      return;
    }
    int step = 0;
    // Renders up to each message's step before sending it; messages on one step go out together.
    for (const auto& [at, m] : events) {
      for (; step < at; ++step) benchmark::DoNotOptimize(synth->render(frames_per_step));
      synth->send(m);
    }
  }
}
BENCHMARK(BM_SynthRender)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

MORLINTA_BENCH_MAIN()
