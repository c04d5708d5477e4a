// Colour matching on a 640 by 480 photo-like picture: the 24 -> 8 bit conversion of every opened
// photo. With MORLINTA_BENCH_DUMP=<folder> the picture and palette are also written there as
// pic.ppm and pal.ppm (one row of 256 pixels), to time another program on the same input, with
// our nearest-colour result as nearest.ppm to compare with its output.
#include "canvas/palette/colour_match_kernel.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <libimagequant.h>

#include "bench_main.h"
#include "bench_photo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kW = 640, kH = 480;

// The generator starts from a fixed seed and its unsigned arithmetic wraps, so every run builds
// the same picture. Pixels are packed with red in the low byte, then green, then blue, with the
// top byte zero.
std::vector<std::int32_t> photo() {
  std::vector<std::int32_t> px(std::size_t(kW) * kH);
  unsigned seed = 99;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Taken from the high bits, since the low bits of such a generator repeat after short
      // periods. The result is -3 to 3, and the three channels share it, so the grain shifts
      // brightness more than hue.
      const int grain = int((seed >> 16) % 7) - 3;
      const double d = std::hypot(x - 400.0, y - 150.0);
      // At x = 400, y = 150 the distance is 0, so red is 140 + 60 = 200 plus grain. Clamping
      // matters because the ramps overshoot: blue at the top left can reach 258, and a negative
      // channel would set bits of its neighbours when packed.
      const int r = std::clamp(int(x * 0.35 + 60 * std::exp(-d * d / 8000)) + grain, 0, 255);
      const int g = std::clamp(int(y * 0.5 + 50 * std::sin(x / 50.0)) + grain, 0, 255);
      const int b = std::clamp(int(255 - x * 0.2 - y * 0.2) + grain, 0, 255);
      px[std::size_t(y) * kW + x] = r | (g << 8) | (b << 16);
    }
  return px;
}

// The fill comes first because the loop then replaces entries 128 to 255 with colours of the
// picture; entries 0 to 127 stay as filled.
core::Palette768 palette_for(const std::vector<std::int32_t>& px) {
  core::Palette768 pal{};
  core::fill_uni_palette(pal, 1);
  for (int e = 128; e < 256; ++e) {
    // The stride shares no factor with the 307,200 pixels, so the 128 samples come from different
    // places, though their colours may coincide. Entry 128 reads pixel 307,089 (x 529, y 479);
    // entry 129 wraps round to pixel 2,288 (x 368, y 3).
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

// Members are initialised in the order declared, so px must stay above pal, which is built from
// it.
struct Input {
  std::vector<std::int32_t> px = photo();
  core::Palette768 pal = palette_for(px);
  Input() {
    if (const char* dir = std::getenv("MORLINTA_BENCH_DUMP")) {
      write_ppm(std::string(dir) + "/pic.ppm", px.data(), kW, kH);
      std::vector<std::int32_t> row(256);
      for (int e = 0; e < 256; ++e) row[e] = core::palette_colour(pal, e);
      write_ppm(std::string(dir) + "/pal.ppm", row.data(), 256, 1);
      // Matching gets a copy, so pal stays as built for the timed runs.
      core::Palette768 p = pal;
      std::vector<std::uint8_t> index(px.size());
      std::vector<std::int32_t> nearest(px.size());
      canvas::match_picture(canvas::kCurrentNearest, 0, px, kW, kH, p, index, nearest, [] { return 0; });
      write_ppm(std::string(dir) + "/nearest.ppm", nearest.data(), kW, kH);
    }
  }
};

// Built at the first call and then shared by the rows; run calls it before its loop, so neither
// the building nor the dump is timed.
const Input& input() {
  static const Input in;
  return in;
}

void run(benchmark::State& state, int code) {
  const Input& in = input();
  std::vector<std::uint8_t> index(in.px.size());
  std::vector<std::int32_t> rendered(in.px.size());
  unsigned s = 1;
  // Yields 0 to 2147483646, never negative as an int32: the shift leaves 31 bits, and the
  // remainder turns only the top value, 2147483647, into 0. The state restarts at 1 for each call
  // of run but carries on from one iteration to the next.
  const canvas::NextIntFn next = [&s] {
    s = s * 1664525u + 1013904223u;
    return std::int32_t((s >> 1) % 2147483647u);
  };
  for (auto _ : state) {
    core::Palette768 pal = in.pal;
    canvas::match_picture(code, 0, in.px, kW, kH, pal, index, rendered, next);
    benchmark::DoNotOptimize(index.data());
  }
  // Items are pixels, 307,200 an iteration, so the reported rate is pixels per second.
  state.SetItemsProcessed(state.iterations() * std::int64_t(in.px.size()));
}

}  // namespace

// The four rows from here differ only in the code passed to match_picture, so their times compare
// directly.
static void BM_MatchUniSuper(benchmark::State& state) { run(state, canvas::kUniSuper); }
BENCHMARK(BM_MatchUniSuper)->Unit(benchmark::kMillisecond);

static void BM_MatchHyperSuper(benchmark::State& state) { run(state, canvas::kHyperSuper); }
BENCHMARK(BM_MatchHyperSuper)->Unit(benchmark::kMillisecond);

// The same work as a plain nearest-colour remap without dithering.
static void BM_MatchNearest(benchmark::State& state) { run(state, canvas::kCurrentNearest); }
BENCHMARK(BM_MatchNearest)->Unit(benchmark::kMillisecond);

static void BM_MatchFourRelative(benchmark::State& state) { run(state, canvas::kCurrent4Rel); }
BENCHMARK(BM_MatchFourRelative)->Unit(benchmark::kMillisecond);

namespace {

// The 4000 x 3000 photo against a fixed palette of 256 of its own colours, no dithering.
struct PhotoInput {
  std::vector<std::int32_t> px;
  core::Palette768 pal{};
  PhotoInput() {
    // The qualifier matters: a plain photo() here would be the 640 by 480 picture above.
    const core::Image32& img = bench::photo();
    px.assign(img.pixels.begin(), img.pixels.end());
    for (int e = 0; e < 256; ++e) {
      // With 12,000,000 pixels the last index is 255 * 46337 + 101 = 11,816,036, so the samples
      // never wrap and come from 256 different pixels.
      const std::int32_t c = px[(std::size_t(e) * 46337 + 101) % px.size()];
      pal[3 * e] = c & 255;
      pal[3 * e + 1] = (c >> 8) & 255;
      pal[3 * e + 2] = (c >> 16) & 255;
    }
  }
};

const PhotoInput& photo_input() {
  static const PhotoInput in;
  return in;
}

void BM_PhotoNearest(benchmark::State& state) {
  const PhotoInput& in = photo_input();
  std::vector<std::uint8_t> index(in.px.size());
  std::vector<std::int32_t> rendered(in.px.size());
  for (auto _ : state) {
    core::Palette768 pal = in.pal;
    // The size is written out here while the buffers follow px, so the photo must hold exactly
    // 4000 x 3000 pixels.
    canvas::match_picture(static_cast<int>(state.range(0)), 0, in.px, 4000, 3000, pal, index, rendered,
                          [] { return 1; });
    benchmark::DoNotOptimize(index.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(in.px.size()));
}
BENCHMARK(BM_PhotoNearest)->Arg(canvas::kCurrentNearest)->Arg(canvas::kCurrentExact)->Arg(canvas::kCurrent4Abs)
    ->Unit(benchmark::kMillisecond);

// libimagequant remapping the same photo to the same 256 fixed colours, one thread.
void BM_PhotoLibimagequantRemap(benchmark::State& state) {
  // libgomp reads OMP_NUM_THREADS when it loads; ask it directly instead.
  if (auto* set_threads = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
    set_threads(1);
  const PhotoInput& in = photo_input();
  std::vector<std::uint32_t> rgba(in.px.size());
  // Alpha is set to opaque, as a zero top byte would mean a fully transparent pixel to
  // libimagequant.
  for (std::size_t k = 0; k < rgba.size(); ++k) rgba[k] = std::uint32_t(in.px[k]) | 0xFF000000u;
  liq_attr* attr = liq_attr_create();
  liq_set_max_colors(attr, 256);
  // The image refers to rgba without copying it, so the vector must outlive img. The final 0
  // selects the library's default gamma.
  liq_image* img = liq_image_create_rgba(attr, rgba.data(), 4000, 3000, 0);
  for (int e = 0; e < 256; ++e)
    liq_image_add_fixed_color(img, liq_color{static_cast<unsigned char>(in.pal[3 * e]),
                                             static_cast<unsigned char>(in.pal[3 * e + 1]),
                                             static_cast<unsigned char>(in.pal[3 * e + 2]), 255});
  liq_result* res = nullptr;
  // Quantizing happens once, before the loop, so the row times the remapping alone.
  if (liq_image_quantize(img, attr, &res) != LIQ_OK) {
    state.SkipWithError("libimagequant refused the palette");
  } else {
    liq_set_dithering_level(res, 0);
    std::vector<unsigned char> out(in.px.size());
    for (auto _ : state) {
      liq_write_remapped_image(res, img, out.data(), out.size());
      benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(in.px.size()));
    // A result exists only when quantizing succeeded, so it is freed in this branch; the image and
    // attributes are freed on both paths.
    liq_result_destroy(res);
  }
  liq_image_destroy(img);
  liq_attr_destroy(attr);
}
BENCHMARK(BM_PhotoLibimagequantRemap)->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
