// The Extender's Scale2x and Scale3x items on a 320 x 200 pixel-art picture, 1000 runs per
// iteration, beside FFmpeg's hqx and xbr filters over 1000 frames of the same picture. FFmpeg's
// run with no filter (reading the frames and discarding them) is the baseline to subtract; its
// filters run on one thread, as ours do, and once more with its default threads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_main.h"
#include "core/image.h"
#include "imaging/extender_kernel.h"

namespace {

namespace fx = imaging::effects;

constexpr int kRuns = 1000;

// Sixteen colours in flat shapes: banded sky, hills, a sun, bricks and diagonal beams.
const core::Image32& pixel_art() {
  static const core::Image32 img = [] {
    static const std::uint32_t pal[16] = {
        core::rgb(0, 0, 0),      core::rgb(29, 43, 83),   core::rgb(126, 37, 83),  core::rgb(0, 135, 81),
        core::rgb(171, 82, 54),  core::rgb(95, 87, 79),   core::rgb(194, 195, 199), core::rgb(255, 241, 232),
        core::rgb(255, 0, 77),   core::rgb(255, 163, 0),  core::rgb(255, 236, 39),  core::rgb(0, 228, 54),
        core::rgb(41, 173, 255), core::rgb(131, 118, 156), core::rgb(255, 119, 168), core::rgb(255, 204, 170)};
    core::Image32 p;
    p.width = 320, p.height = 200;
    p.pixels.resize(std::size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        int c = 1 + y / 25 % 2 * 11;                                            // sky bands
        const int hill = 130 + int(18 * std::sin(x / 23.0)) + int(7 * std::sin(x / 7.0));
        if (y > hill) c = (x / 9 + y / 6) % 5 == 0 ? 11 : 3;                     // grass with tufts
        if ((x - 250) * (x - 250) + (y - 45) * (y - 45) < 26 * 26) c = 10;       // the sun
        if (x > 30 && x < 110 && y > 90 && y < 160) c = (y / 5 + (y / 5 % 2 ? x / 8 : (x + 4) / 8)) % 2 ? 4 : 2;
        if ((x + 2 * y) % 61 < 3 && y < 120) c = 7;                               // beams
        if (x % 40 == 0 && y % 40 < 20) c = 0;
        p.at(x, y) = pal[c];
      }
    return p;
  }();
  return img;
}

void extender(benchmark::State& state, int item) {
  imaging::ExtenderSpec spec;
  spec.item = item;
  fx::SeededRandom rnd(1);
  const core::Image32& art = pixel_art();
  for (auto _ : state)
    for (int k = 0; k < kRuns; ++k) benchmark::DoNotOptimize(imaging::extend(art, fx::Mode(), spec, rnd, {}));
  state.SetItemsProcessed(state.iterations() * kRuns);
}

void BM_Scale2x(benchmark::State& state) { extender(state, 7); }
BENCHMARK(BM_Scale2x)->Unit(benchmark::kMillisecond);

void BM_Scale3x(benchmark::State& state) { extender(state, 8); }
BENCHMARK(BM_Scale3x)->Unit(benchmark::kMillisecond);

// One frame of the picture as raw BGRA bytes (FFmpeg's rgb32 on this machine), which both its
// filters take without a conversion.
const std::string& frame_file() {
  static const std::string path = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "extenderbenchXXXXXX").string();
    static const std::string dir = mkdtemp(tmpl.data());
    std::atexit([] { std::filesystem::remove_all(dir); });
    const std::string raw = dir + "/frame.bgra";
    std::FILE* out = std::fopen(raw.c_str(), "wb");
    for (std::uint32_t c : pixel_art().pixels) {
      const unsigned char bgra[4] = {core::blue_of(c), core::green_of(c), core::red_of(c), 255};
      std::fwrite(bgra, 1, 4, out);
    }
    std::fclose(out);
    return raw;
  }();
  return path;
}

// FFmpeg over kRuns frames: the one frame read kRuns times, filtered, and thrown away.
void ffmpeg(benchmark::State& state, const std::string& filter, bool one_thread = true) {
  const std::string& frames = frame_file();   // written before the timed loop
  const std::string cmd = "/usr/bin/ffmpeg -nostdin -hide_banner -loglevel error" +
                          std::string(one_thread ? " -threads 1 -filter_threads 1" : "") +
                          " -f rawvideo -pix_fmt bgra -s 320x200 -stream_loop " + std::to_string(kRuns - 1) + " -i '" +
                          frames + "' " + (filter.empty() ? "" : "-vf " + filter) + " -frames:v " +
                          std::to_string(kRuns) + " -f null - 2>/dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("ffmpeg failed (installed by scripts/deps)");
      break;
    }
  state.SetItemsProcessed(state.iterations() * kRuns);
}

void BM_FfmpegLoadOnly(benchmark::State& state) { ffmpeg(state, ""); }
BENCHMARK(BM_FfmpegLoadOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FfmpegHqx2(benchmark::State& state) { ffmpeg(state, "hqx=n=2"); }
BENCHMARK(BM_FfmpegHqx2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FfmpegHqx3(benchmark::State& state) { ffmpeg(state, "hqx=n=3"); }
BENCHMARK(BM_FfmpegHqx3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FfmpegXbr2(benchmark::State& state) { ffmpeg(state, "xbr=n=2"); }
BENCHMARK(BM_FfmpegXbr2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FfmpegXbr3(benchmark::State& state) { ffmpeg(state, "xbr=n=3"); }
BENCHMARK(BM_FfmpegXbr3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FfmpegHqx2Threads(benchmark::State& state) { ffmpeg(state, "hqx=n=2", false); }
BENCHMARK(BM_FfmpegHqx2Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FfmpegXbr2Threads(benchmark::State& state) { ffmpeg(state, "xbr=n=2", false); }
BENCHMARK(BM_FfmpegXbr2Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
