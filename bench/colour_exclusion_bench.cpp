// Colour exclusion (decrease colours / BPP) of a 1000 x 1000 picture down to 256 colours: one
// with 2000 colours, a noisy one with about 540,000, and a photo-like one with about as many as a
// 1 MP camera photo has, the last beside ImageMagick's -colors 256 +dither on one thread.
#include "canvas/palette/colour_match_kernel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// Soft waves over ramps with a little grain.
std::vector<std::int32_t> photo() {
  std::vector<std::int32_t> px(std::size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t h = mix(std::uint32_t(y * kSide + x) + 7);
      const int n1 = int(h % 3) - 1, n2 = int((h >> 8) % 3) - 1, n3 = int((h >> 16) % 3) - 1;
      const int wave_r = int(30 * std::sin(y / 60.0)), wave_b = int(25 * std::cos(x / 45.0));
      px[std::size_t(y) * kSide + x] = rgb(x / 12 + 60 + wave_r + n1, y / 12 + 40 + n2, (x + y) / 24 + 50 + wave_b + n3);
    }
  return px;
}

// The channels of a colour value, as the command gives them.
std::array<int, 3> rgb_of(std::int32_t v) { return {v & 255, (v >> 8) & 255, (v >> 16) & 255}; }

void run(benchmark::State& state, const std::vector<std::int32_t>& picture) {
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

// The whole command's work: counting the colours, then excluding them.
void BM_ExcludePhotoTo256(benchmark::State& state) {
  static const std::vector<std::int32_t> picture = photo();
  std::size_t colours = 0;
  for (auto _ : state) {
    std::vector<std::int32_t> plane = picture;
    const canvas::ColourCensus census = canvas::take_census(plane, rgb_of);
    canvas::exclude_colours(plane, census, int(census.values.size()) - 256, rgb_of);
    colours = census.values.size();
    benchmark::DoNotOptimize(plane.data());
  }
  state.counters["colours"] = double(colours);
}
BENCHMARK(BM_ExcludePhotoTo256)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture as a PPM file, read, reduced and written by one ImageMagick process.
void BM_ExcludePhotoImageMagick(benchmark::State& state) {
  if (std::system("command -v convert > /dev/null 2>&1") != 0) {
    state.SkipWithError("ImageMagick is not installed");
    return;
  }
  std::string tmpl = (std::filesystem::temp_directory_path() / "exclusionXXXXXX").string();
  const std::string dir = mkdtemp(tmpl.data());
  const std::string in = dir + "/photo.ppm";
  if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fprintf(f, "P6\n%d %d\n255\n", kSide, kSide);
    for (const std::int32_t c : photo()) {
      const unsigned char px[3] = {std::uint8_t(c & 255), std::uint8_t((c >> 8) & 255), std::uint8_t((c >> 16) & 255)};
      std::fwrite(px, 1, 3, f);
    }
    std::fclose(f);
  }
  const std::string cmd = "convert -limit thread 1 " + in + " -colors 256 +dither " + dir + "/out.ppm > /dev/null 2>&1";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("convert failed");
      break;
    }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExcludePhotoImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

MORLINTA_BENCH_MAIN()
