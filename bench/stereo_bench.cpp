// Stereo generation: the anaglyph of two 4000 x 3000 frames by our kernel and by ImageMagick's
// `composite -stereo` on the same frames (its load-only run is the baseline to subtract), and
// the Z-map shift into two frames with and without smoothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_main.h"
#include "core/image.h"
#include "imaging/stereo_kernel.h"

namespace {

namespace st = imaging::stereo;

core::Image32 frame(int seed) {
  core::Image32 p{4000, 3000, std::vector<std::uint32_t>(std::size_t(4000) * 3000), {}};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.at(x, y) = core::rgb((x * 7 + y + seed) & 255, (x ^ (y + seed)) & 255, (x * y / 97 + seed) & 255);
  return p;
}

const core::Image32& left() {
  static const core::Image32 f = frame(0);
  return f;
}
const core::Image32& right() {
  static const core::Image32 f = frame(40);
  return f;
}

void BM_Anaglyph(benchmark::State& state) {
  const imaging::effects::Mode m;
  left(), right();   // made once, outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(st::anaglyph(left(), right(), m, {}));
}
BENCHMARK(BM_Anaglyph)->Unit(benchmark::kMillisecond);

void zmap(benchmark::State& state, bool smoothing) {
  const imaging::effects::Mode m;
  left(), right();
  for (auto _ : state) benchmark::DoNotOptimize(st::zmap_frames(left(), right(), m, {16, smoothing, true}, {}));
}
void BM_ZmapFrames(benchmark::State& state) { zmap(state, false); }
BENCHMARK(BM_ZmapFrames)->Unit(benchmark::kMillisecond);
void BM_ZmapFramesSmoothed(benchmark::State& state) { zmap(state, true); }
BENCHMARK(BM_ZmapFramesSmoothed)->Unit(benchmark::kMillisecond);

// Both frames in ImageMagick's own uncompressed format, so that loading costs little.
struct MagickFrames {
  std::string dir, left, right;
};
const MagickFrames& magick_frames() {
  static const MagickFrames files = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "stereobenchXXXXXX").string();
    static const std::string dir = mkdtemp(tmpl.data());
    std::atexit([] { std::filesystem::remove_all(dir); });
    MagickFrames m{dir, dir + "/left.mpc", dir + "/right.mpc"};
    const auto write = [](const core::Image32& p, const std::string& mpc) {
      const std::string ppm = mpc + ".ppm";
      std::FILE* out = std::fopen(ppm.c_str(), "wb");
      std::fprintf(out, "P6\n%d %d\n255\n", p.width, p.height);
      for (std::uint32_t c : p.pixels) {
        const unsigned char rgb[3] = {core::red_of(c), core::green_of(c), core::blue_of(c)};
        std::fwrite(rgb, 1, 3, out);
      }
      std::fclose(out);
      std::system(("/usr/bin/convert '" + ppm + "' '" + mpc + "' 2>/dev/null").c_str());
    };
    write(left(), m.left);
    write(right(), m.right);
    return m;
  }();
  return files;
}

void magick(benchmark::State& state, const std::string& cmd) {
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("ImageMagick failed");
      break;
    }
}

void BM_MagickLoadBoth(benchmark::State& state) {
  const MagickFrames& m = magick_frames();
  magick(state, "/usr/bin/convert '" + m.right + "' '" + m.left + "' null: 2>/dev/null");
}
BENCHMARK(BM_MagickLoadBoth)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MagickCompositeStereo(benchmark::State& state) {
  const MagickFrames& m = magick_frames();
  // composite takes the red from its second picture: the left frame goes second.
  magick(state, "/usr/bin/composite -stereo +0+0 '" + m.right + "' '" + m.left + "' null: 2>/dev/null");
}
BENCHMARK(BM_MagickCompositeStereo)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
