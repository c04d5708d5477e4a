// Raster resize: 4000 x 3000 to 1000 x 750 by our Simple and Universal methods, and by ImageMagick
// (-scale, -filter Triangle -resize) on the same picture; its load-only run is the baseline to subtract.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_main.h"
#include "core/image.h"
#include "core/resample_kernel.h"

namespace {

const core::Image32& photo() {
  static const core::Image32 img = [] {
    core::Image32 p;
    p.width = 4000, p.height = 3000;
    p.pixels.resize(std::size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        p.at(x, y) = core::rgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y / 97) & 255);
    return p;
  }();
  return img;
}

// Each bench makes the picture before its timed loop (the first would otherwise pay for it).
void BM_ResampleSimple(benchmark::State& state) {
  photo();
  for (auto _ : state) benchmark::DoNotOptimize(core::resample_simple(photo(), 1000, 750));
}
BENCHMARK(BM_ResampleSimple)->Unit(benchmark::kMillisecond);

void BM_ResampleSmart(benchmark::State& state) {
  photo();
  for (auto _ : state) benchmark::DoNotOptimize(core::resample_smart(photo(), nullptr, 1000, 750));
}
BENCHMARK(BM_ResampleSmart)->Unit(benchmark::kMillisecond);

void BM_ResampleUniversal(benchmark::State& state) {
  photo();
  for (auto _ : state) benchmark::DoNotOptimize(core::resample_universal(photo(), 1000, 750));
}
BENCHMARK(BM_ResampleUniversal)->Unit(benchmark::kMillisecond);

void BM_ResampleUniversalEnlarge(benchmark::State& state) {
  core::Image32 small = core::resample_simple(photo(), 1000, 750);
  for (auto _ : state) benchmark::DoNotOptimize(core::resample_universal(small, 4000, 3000));
}
BENCHMARK(BM_ResampleUniversalEnlarge)->Unit(benchmark::kMillisecond);

// The picture in ImageMagick's own uncompressed format, so that loading costs little.
const std::string& photo_mpc() {
  static const std::string path = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "resamplebenchXXXXXX").string();
    static const std::string dir = mkdtemp(tmpl.data());
    std::atexit([] { std::filesystem::remove_all(dir); });
    const std::string ppm = dir + "/photo.ppm";
    std::FILE* out = std::fopen(ppm.c_str(), "wb");
    std::fprintf(out, "P6\n%d %d\n255\n", photo().width, photo().height);
    for (std::uint32_t c : photo().pixels) {
      const unsigned char rgb[3] = {core::red_of(c), core::green_of(c), core::blue_of(c)};
      std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
    const std::string mpc = dir + "/photo.mpc";
    std::system(("/usr/bin/convert '" + ppm + "' '" + mpc + "' 2>/dev/null").c_str());
    return mpc;
  }();
  return path;
}

void magick(benchmark::State& state, const std::string& op) {
  const std::string cmd = "/usr/bin/convert '" + photo_mpc() + "' " + op + " null: 2>/dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("ImageMagick failed");
      break;
    }
}

void BM_MagickLoadOnly(benchmark::State& state) { magick(state, ""); }
BENCHMARK(BM_MagickLoadOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MagickScale(benchmark::State& state) { magick(state, "-scale 1000x750!"); }
BENCHMARK(BM_MagickScale)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MagickTriangleResize(benchmark::State& state) { magick(state, "-filter Triangle -resize 1000x750!"); }
BENCHMARK(BM_MagickTriangleResize)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
