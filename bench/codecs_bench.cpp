// Saving a 4000 x 3000 photo-like picture as JPEG and PNG, and reading it back.
#include "formats/jpeg_codec.h"
#include "formats/png_codec.h"

#include <benchmark/benchmark.h>

namespace {

// Smooth ramps with a little deterministic grain, so neither codec sees a trivial picture.
const formats::Image32& photo() {
  static const formats::Image32 img = [] {
    formats::Image32 p;
    formats::allocate(p, 4000, 3000);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const int grain = int((std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u) & 15u);
        p.at(x, y) = formats::rgb(x / 16 + grain, y / 12 + grain, (x + y) / 28 + grain);
      }
    return p;
  }();
  return img;
}

void BM_JpegSave(benchmark::State& state) {
  const formats::Image32& img = photo();
  for (auto _ : state) {
    formats::Encoded e = formats::write_jpeg(img, int(state.range(0)));
    benchmark::DoNotOptimize(e.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(img.pixels.size()));
}
BENCHMARK(BM_JpegSave)->Arg(100)->Arg(75)->Unit(benchmark::kMillisecond);

void BM_PngSaveRgb(benchmark::State& state) {
  const formats::Image32& img = photo();
  for (auto _ : state) {
    formats::Encoded e = formats::write_png(img);
    benchmark::DoNotOptimize(e.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(img.pixels.size()));
}
BENCHMARK(BM_PngSaveRgb)->Unit(benchmark::kMillisecond);

void BM_PngSaveRgba(benchmark::State& state) {
  formats::Image32 img = photo();
  img.alpha = formats::alpha_from_key(std::span<const std::uint32_t>(img.pixels), img.pixels[0]);
  for (auto _ : state) {
    formats::Encoded e = formats::write_png(img);
    benchmark::DoNotOptimize(e.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(img.pixels.size()));
}
BENCHMARK(BM_PngSaveRgba)->Unit(benchmark::kMillisecond);

void BM_JpegRead(benchmark::State& state) {
  const std::vector<std::uint8_t> file = formats::write_jpeg(photo(), 90).bytes;
  for (auto _ : state) {
    formats::Decoded<formats::Image32> d = formats::read_jpeg(file);
    benchmark::DoNotOptimize(d.image.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_JpegRead)->Unit(benchmark::kMillisecond);

void BM_PngRead(benchmark::State& state) {
  const std::vector<std::uint8_t> file = formats::write_png(photo()).bytes;
  for (auto _ : state) {
    formats::PngRead d = formats::read_png(file);
    benchmark::DoNotOptimize(d.image.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_PngRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
