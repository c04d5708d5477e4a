// Raster resize, each of our methods beside the ImageMagick operation that does the same work on
// the same pixels, one thread on each side:
//   Simple, 4000 x 3000 to 1000 x 750 (nearest pixel)      convert ... -sample 1000x750!
//   Universal, 4000 x 3000 to 1000 x 750 (area average)    convert ... -scale 1000x750!
//   Universal, 1000 x 750 to 4000 x 3000 (bilinear)        convert ... -filter Triangle -resize 4000x3000!
// Smart (the footprint's colour nearest its mean) has no counterpart and runs alone.
// ImageMagick runs as a process with MAGICK_THREAD_LIMIT=1, reading its own uncompressed format
// (.mpc, mapped) and writing nowhere (null:); the same command without the operation is timed
// first, and its fastest run is taken off each run, leaving the operation alone: net_ms by the
// clock, net_cpu_ms by the CPU time of the process (beside our CPU time on a shared machine).
// Ours works on the picture in memory and returns a new one, as the command does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_main.h"
#include "child_process.h"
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

const core::Image32& small_photo() {
  static const core::Image32 img = core::resample_simple(photo(), 1000, 750);
  return img;
}

// Each bench makes its picture before its timed loop (the first would otherwise pay for it).
void BM_ResampleSimple(benchmark::State& state) {
  photo();
  for (auto _ : state) benchmark::DoNotOptimize(core::resample_simple(photo(), 1000, 750));
}

void BM_ResampleSmart(benchmark::State& state) {
  photo();
  for (auto _ : state) benchmark::DoNotOptimize(core::resample_smart(photo(), nullptr, 1000, 750));
}

void BM_ResampleUniversal(benchmark::State& state) {
  photo();
  for (auto _ : state) benchmark::DoNotOptimize(core::resample_universal(photo(), 1000, 750));
}

void BM_ResampleUniversalEnlarge(benchmark::State& state) {
  small_photo();
  for (auto _ : state) benchmark::DoNotOptimize(core::resample_universal(small_photo(), 4000, 3000));
}

// A picture in ImageMagick's own uncompressed format, so that loading costs little.
std::string to_mpc(const core::Image32& img, const char* name) {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "resamplebenchXXXXXX").string();
    std::string d = mkdtemp(tmpl.data());
    std::atexit([] { std::filesystem::remove_all(dir); });
    return d;
  }();
  const std::string ppm = dir + "/" + name + ".ppm", mpc = dir + "/" + name + ".mpc";
  std::FILE* out = std::fopen(ppm.c_str(), "wb");
  std::fprintf(out, "P6\n%d %d\n255\n", img.width, img.height);
  for (std::uint32_t c : img.pixels) {
    const unsigned char rgb[3] = {core::red_of(c), core::green_of(c), core::blue_of(c)};
    std::fwrite(rgb, 1, 3, out);
  }
  std::fclose(out);
  std::system(("/usr/bin/convert '" + ppm + "' '" + mpc + "' 2>/dev/null").c_str());
  return mpc;
}

const std::string& large_mpc() {
  static const std::string path = to_mpc(photo(), "large");
  return path;
}
const std::string& small_mpc() {
  static const std::string path = to_mpc(small_photo(), "small");
  return path;
}

// Runs `op` on the picture in ImageMagick. net_ms is the mean run less the fastest load-only
// run by the clock; net_cpu_ms the same by CPU time, to set beside our CPU time on a busy machine.
void magick(benchmark::State& state, const std::string& mpc, const std::string& op) {
  const std::string base = "MAGICK_THREAD_LIMIT=1 /usr/bin/convert '" + mpc + "' ";
  const bench::ChildRun load = bench::fastest_of(base + "null: 2>/dev/null");
  bench::time_runs_over(state, base + op + " null: 2>/dev/null", load, "load_ms");
}

void BM_MagickSample(benchmark::State& state) { magick(state, large_mpc(), "-sample 1000x750!"); }
void BM_MagickScale(benchmark::State& state) { magick(state, large_mpc(), "-scale 1000x750!"); }
void BM_MagickTriangleEnlarge(benchmark::State& state) {
  magick(state, small_mpc(), "-filter Triangle -resize 4000x3000!");
}

// Pairs back to back.
BENCHMARK(BM_ResampleSimple)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagickSample)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleUniversal)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagickScale)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleUniversalEnlarge)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagickTriangleEnlarge)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleSmart)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
