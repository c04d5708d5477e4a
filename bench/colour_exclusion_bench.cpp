// Colour exclusion (decrease colours / BPP) of a 1000 x 1000 picture down to 256 colours: one
// with 2000 colours, and a noisy photo-like one with about 540,000 (nearly as many as a
// 1 MP camera photo has).
#include "canvas/palette/colour_match_kernel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_main.h"

namespace {

constexpr int kSide = 1000;

std::uint32_t mix(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352du;
  v ^= v >> 15;
  v *= 0x846ca68bu;
  return v ^ (v >> 16);
}

std::int32_t rgb(int r, int g, int b) {
  return std::clamp(r, 0, 255) | (std::clamp(g, 0, 255) << 8) | (std::clamp(b, 0, 255) << 16);
}

// 2000 colours spread over the cube, each in a patch of pixels.
std::vector<std::int32_t> few_colours() {
  std::vector<std::int32_t> colours(2000);
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t h = mix(std::uint32_t(i) + 1);
    colours[i] = rgb(int(h & 255), int((h >> 8) & 255), int((h >> 16) & 255));
  }
  std::vector<std::int32_t> px(std::size_t(kSide) * kSide);
  for (std::size_t k = 0; k < px.size(); ++k) px[k] = colours[(k / 500) % 2000];
  return px;
}

// Ramps with strong grain: most pixels have a colour of their own, as in a camera photo.
std::vector<std::int32_t> noisy_photo() {
  std::vector<std::int32_t> px(std::size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t h = mix(std::uint32_t(y * kSide + x));
      const int n1 = int(h % 13) - 6, n2 = int((h >> 8) % 13) - 6, n3 = int((h >> 16) % 13) - 6;
      px[std::size_t(y) * kSide + x] = rgb(x / 5 + n1, y / 5 + n2, (x + y) / 10 + n3);
    }
  return px;
}

void run(benchmark::State& state, const std::vector<std::int32_t>& picture) {
  const canvas::ValueRgb rgb_of = [](std::int32_t v) { return std::array<int, 3>{v & 255, (v >> 8) & 255, (v >> 16) & 255}; };
  const canvas::ColourCensus census = canvas::take_census(picture, rgb_of);
  const int cnt = int(census.values.size()) - 256;
  for (auto _ : state) {
    std::vector<std::int32_t> plane = picture;
    canvas::exclude_colours(plane, census, cnt, rgb_of);
    benchmark::DoNotOptimize(plane.data());
  }
  state.counters["colours"] = double(census.values.size());
}

void BM_Exclude2000ColoursTo256(benchmark::State& state) {
  static const std::vector<std::int32_t> picture = few_colours();
  run(state, picture);
}
BENCHMARK(BM_Exclude2000ColoursTo256)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scanning every pair each step would take years here.
void BM_ExcludeNoisyPhotoTo256(benchmark::State& state) {
  static const std::vector<std::int32_t> picture = noisy_photo();
  run(state, picture);
}
BENCHMARK(BM_ExcludeNoisyPhotoTo256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

MORLINTA_BENCH_MAIN()
