// Colour matching on a 640 by 480 photo-like picture: the 24 -> 8 bit conversion of every opened
// photo. With MORLINTA_BENCH_DUMP=<folder> the picture and palette are also written there as
// pic.ppm and pal.ppm (one row of 256 pixels), to time another program on the same input, with
// our nearest-colour result as nearest.ppm to compare with its output.
#include "canvas/palette/colour_match_kernel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kW = 640, kH = 480;

std::vector<std::int32_t> photo() {
  std::vector<std::int32_t> px(std::size_t(kW) * kH);
  unsigned seed = 99;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int grain = int((seed >> 16) % 7) - 3;
      const double d = std::hypot(x - 400.0, y - 150.0);
      const int r = std::clamp(int(x * 0.35 + 60 * std::exp(-d * d / 8000)) + grain, 0, 255);
      const int g = std::clamp(int(y * 0.5 + 50 * std::sin(x / 50.0)) + grain, 0, 255);
      const int b = std::clamp(int(255 - x * 0.2 - y * 0.2) + grain, 0, 255);
      px[std::size_t(y) * kW + x] = r | (g << 8) | (b << 16);
    }
  return px;
}

core::Palette768 palette_for(const std::vector<std::int32_t>& px) {
  core::Palette768 pal{};
  core::fill_uni_palette(pal, 1);
  for (int e = 128; e < 256; ++e) {
    const std::int32_t c = px[(std::size_t(e) * 2399 + 17) % px.size()];
    pal[3 * e] = c & 255;
    pal[3 * e + 1] = (c >> 8) & 255;
    pal[3 * e + 2] = (c >> 16) & 255;
  }
  return pal;
}

void write_ppm(const std::string& path, const std::int32_t* px, int w, int h) {
  std::ofstream f(path, std::ios::binary);
  f << "P6\n" << w << " " << h << "\n255\n";
  for (std::size_t k = 0; k < std::size_t(w) * h; ++k) {
    const char rgb[3] = {char(px[k] & 255), char((px[k] >> 8) & 255), char((px[k] >> 16) & 255)};
    f.write(rgb, 3);
  }
}

struct Input {
  std::vector<std::int32_t> px = photo();
  core::Palette768 pal = palette_for(px);
  Input() {
    if (const char* dir = std::getenv("MORLINTA_BENCH_DUMP")) {
      write_ppm(std::string(dir) + "/pic.ppm", px.data(), kW, kH);
      std::vector<std::int32_t> row(256);
      for (int e = 0; e < 256; ++e) row[e] = core::palette_colour(pal, e);
      write_ppm(std::string(dir) + "/pal.ppm", row.data(), 256, 1);
      core::Palette768 p = pal;
      std::vector<std::uint8_t> index(px.size());
      std::vector<std::int32_t> nearest(px.size());
      canvas::match_picture(canvas::kCurrentNearest, 0, px, kW, kH, p, index, nearest, [] { return 0; });
      write_ppm(std::string(dir) + "/nearest.ppm", nearest.data(), kW, kH);
    }
  }
};

const Input& input() {
  static const Input in;
  return in;
}

void run(benchmark::State& state, int code) {
  const Input& in = input();
  std::vector<std::uint8_t> index(in.px.size());
  std::vector<std::int32_t> rendered(in.px.size());
  unsigned s = 1;
  const canvas::NextIntFn next = [&s] {
    s = s * 1664525u + 1013904223u;
    return std::int32_t((s >> 1) % 2147483647u);
  };
  for (auto _ : state) {
    core::Palette768 pal = in.pal;
    canvas::match_picture(code, 0, in.px, kW, kH, pal, index, rendered, next);
    benchmark::DoNotOptimize(index.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(in.px.size()));
}

}  // namespace

static void BM_MatchUniSuper(benchmark::State& state) { run(state, canvas::kUniSuper); }
BENCHMARK(BM_MatchUniSuper)->Unit(benchmark::kMillisecond);

static void BM_MatchHyperSuper(benchmark::State& state) { run(state, canvas::kHyperSuper); }
BENCHMARK(BM_MatchHyperSuper)->Unit(benchmark::kMillisecond);

// The same work as a plain nearest-colour remap without dithering.
static void BM_MatchNearest(benchmark::State& state) { run(state, canvas::kCurrentNearest); }
BENCHMARK(BM_MatchNearest)->Unit(benchmark::kMillisecond);

static void BM_MatchFourRelative(benchmark::State& state) { run(state, canvas::kCurrent4Rel); }
BENCHMARK(BM_MatchFourRelative)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
