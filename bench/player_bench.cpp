// Playing a 60 s sound (44100 Hz, 16-bit stereo) from the sound editor with the cursor
// following, through ALSA's file plugin over a null device, against aplay playing the same
// WAV through the same configuration. CPU time is what counts: the null device plays at once.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_bench.h"
#include "app/create_forms.h"
#include "platform/forms.h"
#include "platform/base/program_folder.h"
#include "platform/streams.h"
#include "sound/files/sound_formats.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"

namespace {
// kFrame is the bytes of one stereo frame: 2 channels of 2 bytes. The whole sound is therefore
// 44100 * 60 * 4 = 10584000 bytes.
constexpr int kRate = 44100, kSeconds = 60, kFrame = 4;

// The static makes the lambda run once, at the first call from either benchmark; later calls only
// return the path.
const std::string& folder() {
  static const std::string dir = [] {
    const std::string d = (std::filesystem::temp_directory_path() / "morlinta_player_bench/").string();
    std::filesystem::create_directories(d);
    platform::set_program_folder_for_test(d);
    std::ofstream(d + "asound.conf") << "pcm.!default {\n  type file\n  slave { pcm { type null } }\n  file \"" << d
                                     << "out.raw\"\n  format \"raw\"\n}\n";
    // Set in this process's environment, which the shell started by std::system inherits, so aplay
    // reads the same configuration as the editor.
    setenv("ALSA_CONFIG_PATH", (d + "asound.conf").c_str(), 1);
    std::vector<std::uint8_t> data(std::size_t(kRate) * kSeconds * kFrame);
    // The cast keeps the low byte, so the values wrap: index 20 gives 260, stored as 4.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 13);
    // The temporary stream is closed at the end of this statement, so the data has left its buffer
    // before the work file is opened.
    std::ofstream(d + "wavedata.tmp", std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    const auto header = sound::pcm_wav_header(2, kRate, 16, std::uint32_t(data.size()));
    std::ofstream wav(d + "same.wav", std::ios::binary);
    wav.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    wav.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return d;
  }();
  return dir;
}

void BM_EditorPlays60s(benchmark::State& state) {
  // Called for its side effects: the program folder, the ALSA configuration and the work file must
  // be in place before the forms and the work stream use them.
  folder();
  app::create_forms();
  sound::lock_work_files();
  Unit31::numchan = 2;
  Unit31::bitspersample = 16;
  Unit31::discrfreq = kRate;
  // This length is in bytes, while datamlen below counts frames: 10584000 against 2646000.
  Unit31::datalen = kRate * kSeconds * kFrame;
  Unit31::datamlen = kRate * kSeconds;
  sound::open_work_stream();
  for (auto _ : state) {
    // Puts the position back to the start, so that each iteration asks for the same 60 seconds.
    Unit31::curpos = 0;
    Form31->play1Click(Form31);
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(Unit31::datalen));
}
BENCHMARK(BM_EditorPlays60s)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

// A running total over children that have ended and been waited for. std::system waits, so a
// finished command is already counted when it returns.
double children_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_Aplay60s(benchmark::State& state) {
  const std::string cmd = "aplay -q '" + folder() + "same.wav'";
  if (std::system("command -v aplay >/dev/null 2>&1") != 0) {
    state.SkipWithError("aplay is not installed (scripts/deps)");
    return;
  }
  for (auto _ : state) {
    const double before = children_cpu_seconds();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("aplay failed");
    // The total never restarts, so the run's share is a difference: 0.30 s before and 0.42 s after
    // would report 0.12 s.
    state.SetIterationTime(children_cpu_seconds() - before);   // aplay's own CPU time
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(kRate) * kSeconds * kFrame);
}
BENCHMARK(BM_Aplay60s)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
