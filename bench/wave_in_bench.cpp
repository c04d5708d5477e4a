// A 10-minute recording (22050 Hz, 16-bit mono) from ALSA's file plugin reading a raw tone,
// through the wave-in service into a WAV file, against arecord recording the same source for
// the same length. The file plugin delivers as fast as it is read, so the time is the cost of
// reading and keeping the frames; a lost frame (overrun) fails the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench_main.h"
#include "platform/devices/wave_in.h"

namespace {
constexpr int kRate = 22050, kSeconds = 600;

const std::string& folder() {
  static const std::string dir = [] {
    const std::string d = (std::filesystem::temp_directory_path() / "morlinta_wave_in_bench/").string();
    std::filesystem::create_directories(d);
    std::system(("sox -n -r 22050 -b 16 -c 1 -e signed -t raw '" + d + "tone.raw' synth 600 sine 1000").c_str());
    std::ofstream(d + "asound.conf") << "pcm.!default {\n  type file\n  slave { pcm { type null } }\n  file \"/dev/null\"\n"
                                     << "  infile \"" << d << "tone.raw\"\n  format \"raw\"\n}\n";
    setenv("ALSA_CONFIG_PATH", (d + "asound.conf").c_str(), 1);
    return d;
  }();
  return dir;
}

void BM_WaveIn10Minutes(benchmark::State& state) {
  folder();
  platform::WaveIn& in = platform::wave_in();
  const std::int64_t want = std::int64_t(kRate) * kSeconds;
  for (auto _ : state) {
    if (!in.open(platform::WaveFormat{1, kRate, 16}) || !in.start()) {
      state.SkipWithError("no capture through the file plugin");
      break;
    }
    while (in.frames() < want) std::this_thread::sleep_for(std::chrono::microseconds(200));
    in.stop();
    if (in.overruns() != 0) state.SkipWithError("frames were lost");
    if (!in.save(folder() + "ours.wav")) state.SkipWithError("the WAV was not written");
    in.close();
  }
  state.SetBytesProcessed(state.iterations() * want * 2);
}
BENCHMARK(BM_WaveIn10Minutes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Arecord10Minutes(benchmark::State& state) {
  if (std::system("command -v arecord >/dev/null 2>&1") != 0) {
    state.SkipWithError("arecord is not installed (scripts/deps)");
    return;
  }
  const std::string cmd = "arecord -q -D default -f S16_LE -r 22050 -c 1 -d 600 '" + folder() + "theirs.wav'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("arecord failed");
  state.SetBytesProcessed(state.iterations() * std::int64_t(kRate) * kSeconds * 2);
}
BENCHMARK(BM_Arecord10Minutes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}  // namespace

MORLINTA_BENCH_MAIN()
