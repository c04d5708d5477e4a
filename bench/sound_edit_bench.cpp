// The sound editor's bulk edits on a stereo 16-bit 44.1 kHz sound held in memory (the memory
// mode of the editor), and sox doing the same job on a WAV file of the same samples (its
// times include starting the process and reading and writing the files):
// delete, shift-paste and mix-paste on 10 minutes; echo, fade, reverse and the filter with
// N = 1000 on 60 seconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_main.h"
#include "sound/editing/edit_kernels.h"
#include "sound/editing/effects.h"
#include "sound/editing/movement.h"
#include "soundsrc/sound_path_kernel.h"
#include "sound/files/sound_formats.h"

namespace {
// Frames per second. A frame here is 4 bytes (two channels of 16 bits), so a second takes 176 400
// bytes.
constexpr int kRate = 44100;

// The seed is fixed, so each call gives the same samples and a short sound equals the start of a
// longer one. This is what lets our kernels and sox work on equal data without sharing a buffer.
std::vector<std::uint8_t> sound_of(int seconds) {
  std::vector<std::uint8_t> b(std::size_t(seconds) * kRate * 4);
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < b.size(); i += 2) {
    // The unsigned product wraps at 32 bits, which the generator relies on. The upper half is used
    // because the low bits of such a generator repeat quickly. The first step gives 54236 there,
    // so v = 54236 % 20000 - 10000 = 4236, stored low byte first as 8C 10.
    x = x * 1103515245u + 12345u;
    const int v = int((x >> 16) % 20000) - 10000;
    b[i] = std::uint8_t(v & 0xFF);
    b[i + 1] = std::uint8_t((v >> 8) & 0xFF);
  }
  return b;
}

// The file stays in the temporary folder and is reused by later benchmarks and runs of the same
// length. An existing one is taken as it is, so after a change to sound_of the old files have to
// be deleted to keep both sides on the same samples.
std::string wav_file(int seconds) {
  const std::string dir = (std::filesystem::temp_directory_path() / "morlinta_sound_edit_bench/").string();
  std::filesystem::create_directories(dir);
  const std::string f = dir + std::to_string(seconds) + "s.wav";
  if (!std::filesystem::exists(f)) {
    const std::vector<std::uint8_t> d = sound_of(seconds);
    const auto h = sound::pcm_wav_header(2, kRate, 16, std::uint32_t(d.size()));
    std::ofstream out(f, std::ios::binary);
    out.write(reinterpret_cast<const char*>(h.data()), 44);
    out.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
  }
  return f;
}

// The input is made before the loop, so only the command is timed. extra_input goes ahead of the
// input file, where sox expects options such as -m and further inputs; effect goes after the
// output file. Each pass overwrites the same output.
void run_sox(benchmark::State& state, int seconds, const std::string& effect, const std::string& extra_input = "") {
  const std::string in = wav_file(seconds), out = in + ".out.wav";
  const std::string cmd = "sox " + extra_input + " '" + in + "' '" + out + "' " + effect + " >/dev/null 2>&1";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}

// Runs edit on a new copy of the sound in each pass, because the edits change the buffer in place
// and a second pass would otherwise start from an edited sound. The copy is made with the clock
// stopped. edit receives the samples and their number of frames, bytes / 4: 26 460 000 for 600 s.
template <class Edit>
void run_kernel(benchmark::State& state, int seconds, Edit edit) {
  const std::vector<std::uint8_t> base = sound_of(seconds);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::uint8_t> b = base;
    state.ResumeTiming();
    sound::BufferSamples s(b.data(), std::int64_t(b.size()), 2, 2);
    edit(s, std::int64_t(b.size() / 4));
    benchmark::DoNotOptimize(b.data());
  }
}

// sf is the last frame itself, not one past it: 60 s gives 0 to 2 645 999.
sound::EffectRange whole(std::int64_t frames) {
  sound::EffectRange r;
  r.ss = 0;
  r.sf = frames - 1;
  r.selchan = 1;
  r.bits = 16;
  return r;
}

// A 1-second clipboard pasted at 1 minute.
sound::PasteParams paste_params(sound::PasteMode mode) {
  // The clip fields describe the sound_of(1) buffer that callers pass beside these parameters, so
  // the two must change together. Rate and bits are equal on both sides, and curpos is frame 2 646
  // 000.
  sound::PasteParams p;
  p.mode = mode;
  p.curchan = 1;
  p.curpos = 60LL * kRate;
  p.sound_rate = p.clip_rate = kRate;
  p.sound_bits = p.clip_bits = 16;
  p.clip_chans = 2;
  p.clip_frames = kRate;
  return p;
}

void BM_Delete10min(benchmark::State& st) {
  // Frames 2 646 000 to 2 690 099, one second counted with both ends.
  run_kernel(st, 600, [](auto& s, std::int64_t n) { sound::delete_frames(s, n, 60LL * kRate, 61LL * kRate - 1, 1, false, {}); });
}
void BM_SoxTrim10min(benchmark::State& st) { run_sox(st, 600, "trim 0 60 : 61"); }
void BM_ShiftPaste10min(benchmark::State& st) {
  // The clip is made once, before any timing, and every pass pastes from it; it has to outlive
  // run_kernel, whose lambda refers to it.
  std::vector<std::uint8_t> clip = sound_of(1);
  const sound::BufferSamples c(clip.data(), std::int64_t(clip.size()), 2, 2);
  run_kernel(st, 600, [&](auto& s, std::int64_t n) { sound::paste(s, n, c, paste_params(sound::PasteMode::Shift), {}); });
}
void BM_SoxSplice10min(benchmark::State& st) { run_sox(st, 600, "splice 60"); }
void BM_MixPaste10min(benchmark::State& st) {
  std::vector<std::uint8_t> clip = sound_of(1);
  const sound::BufferSamples c(clip.data(), std::int64_t(clip.size()), 2, 2);
  run_kernel(st, 600, [&](auto& s, std::int64_t n) { sound::paste(s, n, c, paste_params(sound::PasteMode::Mix100), {}); });
}
void BM_SoxMix10min(benchmark::State& st) { run_sox(st, 600, "", "-m '" + wav_file(1) + "'"); }
void BM_Echo60s(benchmark::State& st) {
  std::vector<std::uint8_t> clip = sound_of(1);
  const sound::BufferSamples c(clip.data(), std::int64_t(clip.size()), 2, 2);
  run_kernel(st, 60, [&](auto& s, std::int64_t n) {
    sound::PasteParams p = paste_params(sound::PasteMode::Mix100);
    p.masspaste = true;
    // Three pastes of the same clip, half a second apart and weaker each time: curpos 0, 22 050,
    // 44 100 with gridfade 100, 60, 20. The later two match the 500 and 1000 ms delays given to
    // sox.
    for (int k = 0; k < 3; ++k) {
      p.curpos = std::int64_t(k) * kRate / 2;
      p.gridfade = 100 - 40 * k;
      sound::paste(s, n, c, p, {});
    }
  });
}
void BM_SoxEchos60s(benchmark::State& st) { run_sox(st, 60, "echos 0.8 0.7 500 0.6 1000 0.4"); }
void BM_Fade60s(benchmark::State& st) {
  run_kernel(st, 60, [](auto& s, std::int64_t n) { sound::amplify(s, whole(n), 100, 0, {}); });
}
// Type t is sox's linear slope: no fade-in, then a 60 s fade-out ending at 60 s, so the level
// falls over the whole file.
void BM_SoxFade60s(benchmark::State& st) { run_sox(st, 60, "fade t 0 60 60"); }
void BM_Reverse60s(benchmark::State& st) {
  run_kernel(st, 60, [](auto& s, std::int64_t n) { sound::reverse(s, whole(n), {}); });
}
void BM_SoxReverse60s(benchmark::State& st) { run_sox(st, 60, "reverse"); }
void BM_Filter1000_60s(benchmark::State& st) {
  run_kernel(st, 60, [](auto& s, std::int64_t n) { sound::emphasis(s, whole(n), 1000, 100, true, {}); });
}
// For sox the 1000 is a corner frequency in hertz.
void BM_SoxLowpass60s(benchmark::State& st) { run_sox(st, 60, "lowpass 1000"); }

// The count is fixed at three passes, so the library does not repeat these long runs to find one.
// Benchmarks run in the order of registration, which puts each sox row right after ours.
BENCHMARK(BM_Delete10min)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoxTrim10min)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShiftPaste10min)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoxSplice10min)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MixPaste10min)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoxMix10min)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Echo60s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoxEchos60s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Fade60s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoxFade60s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reverse60s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoxReverse60s)->Unit(benchmark::kMillisecond)->Iterations(3);
// The source circles the head on a 64-point path timed by length: one search and the ear
// maths per frame.
void BM_SourceMovement60s(benchmark::State& st) {
  std::vector<rebro> path;
  // Steps of 0.1 radian on a radius of 2000, cut to whole numbers: from (2000, 0) to (1999, 33) at
  // k = 63, just past a full turn.
  for (int k = 0; k < 64; ++k)
    path.push_back({int(2000 * std::cos(k * 0.1)), int(2000 * std::sin(k * 0.1)), 0});
  // The path is timed over the sound's 2 646 000 frames first, since the timing below is made from
  // the path. Both are done once, outside the measured part.
  soundpath::time_by_length(path, 60 * kRate);
  const soundpath::Timing t = soundpath::make_timing(path);
  // Gives move_source the source's place at frame k through x and y. The lookup is called from
  // inside the edit, so its cost belongs to the result.
  auto pos = [&](std::int64_t k, double& x, double& y) {
    const soundpath::Position p = soundpath::position_at(path, t, k);
    x = p.x;
    y = p.y;
  };
  run_kernel(st, 60, [&](auto& s, std::int64_t n) {
    sound::MovementRange r;
    r.ss = 0;
    r.sf = n - 1;
    sound::move_source(s, r, pos, {});
  });
}
BENCHMARK(BM_SourceMovement60s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Filter1000_60s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SoxLowpass60s)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

MORLINTA_BENCH_MAIN()
