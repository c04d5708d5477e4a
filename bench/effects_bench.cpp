// Effect kernels on a 4000 x 3000 photo-like picture: the blur against ImageMagick's box mean,
// Blackwhite against its ordered dither, and Glow at growing weights on a large outline.
// ImageMagick's times include starting the process and reading and writing a PPM in a temporary
// folder; run with MAGICK_THREAD_LIMIT=1 to compare one core with one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_main.h"
#include "bench_photo.h"
#include "core/image.h"
#include "imaging/effects/filters.h"
#include "imaging/effects/outline.h"
#include "imaging/effects/tone.h"

namespace {

namespace fx = imaging::effects;

using bench::photo;
using bench::photo_ppm;

void BM_Blur(benchmark::State& state) {
  const int diameter = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    core::Image32 p = photo();
    state.ResumeTiming();
    fx::blur(p, fx::Mode(), diameter, 100, 0, 0, {});
    benchmark::DoNotOptimize(p.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_Blur)->Arg(11)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_Blackwhite(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    core::Image32 p = photo();
    state.ResumeTiming();
    fx::blackwhite(p, fx::Mode(), 3, {});
    benchmark::DoNotOptimize(p.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_Blackwhite)->Unit(benchmark::kMillisecond);

// A large outline: rings and bars of the foreground colour over a white picture.
const core::Image32& outline() {
  static const core::Image32 img = [] {
    core::Image32 p{4000, 3000, std::vector<std::uint32_t>(std::size_t(4000) * 3000, 0xFFFFFF), {}};
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const long dx = x - 2000, dy = y - 1500, r2 = dx * dx + dy * dy;
        if ((r2 > 1000L * 1000 && r2 < 1010L * 1010) || (x % 700 < 6 && y > 200 && y < 2800)) p.at(x, y) = 0;
      }
    return p;
  }();
  return img;
}

void BM_Glow(benchmark::State& state) {
  fx::GlowSpec spec;
  spec.weight = int(state.range(0));
  spec.colour = 0x00FFFF;
  for (auto _ : state) {
    state.PauseTiming();
    core::Image32 p = outline();
    state.ResumeTiming();
    fx::glow(p, fx::Mode(), 0, spec, {});
    benchmark::DoNotOptimize(p.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(outline().pixels.size()));
}
BENCHMARK(BM_Glow)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void run_convert(benchmark::State& state, const std::string& operation) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) {
    state.SkipWithError("ImageMagick is not installed");
    return;
  }
  const std::string in = photo_ppm();
  const std::string cmd = "convert " + in + " " + operation + " " + in + ".out.ppm >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("convert failed");
      break;
    }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}

void BM_BoxMeanImageMagick(benchmark::State& state) {
  const std::string n = std::to_string(state.range(0));
  run_convert(state, "-statistic Mean " + n + "x" + n);
}
BENCHMARK(BM_BoxMeanImageMagick)->Arg(11)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OrderedDitherImageMagick(benchmark::State& state) { run_convert(state, "-ordered-dither o4x4"); }
BENCHMARK(BM_OrderedDitherImageMagick)->UseRealTime()->Unit(benchmark::kMillisecond);

// The cost of ImageMagick's own start, read and write, to subtract from the two above.
void BM_CopyImageMagick(benchmark::State& state) { run_convert(state, ""); }
BENCHMARK(BM_CopyImageMagick)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
