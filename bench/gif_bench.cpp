// GIF encode and decode of a 1920 x 1080 8-bit picture, ours against giflib on the same data.
#include <benchmark/benchmark.h>

#include <random>

#include "bench_main.h"
#include "../tests/support/giflib_oracle.h"
#include "formats/codecs/gif_codec.h"

namespace {

// A photo-like index plane: broad gradients with a little noise, all 256 indexes in use.
const formats::IndexImage& picture() {
  static const formats::IndexImage img = [] {
    formats::IndexImage im(1920, 1080);
    std::mt19937 rng(1);
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x)
        im.pixels[std::size_t(y) * 1920 + std::size_t(x)] = std::uint8_t((x / 8 + y / 5 + int(rng() % 6)) & 255);
    return im;
  }();
  return img;
}

core::Palette768 palette() {
  core::Palette768 pal{};
  for (int i = 0; i < 768; ++i) pal[std::size_t(i)] = (i * 37) & 255;
  return pal;
}

giflib_oracle::Image giflib_image() {
  giflib_oracle::Image im;
  im.screen_width = im.width = picture().width;
  im.screen_height = im.height = picture().height;
  im.pixels = picture().pixels;
  const auto pal = palette();
  for (int i = 0; i < 256; ++i)
    im.colours.push_back({std::uint8_t(pal[std::size_t(i * 3)]), std::uint8_t(pal[std::size_t(i * 3 + 1)]),
                          std::uint8_t(pal[std::size_t(i * 3 + 2)])});
  return im;
}

void BM_EncodeOurs(benchmark::State& state) {
  const auto pal = palette();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto w = formats::write_gif(picture(), pal, {});
    bytes = w.bytes.size();
    benchmark::DoNotOptimize(w.bytes.data());
  }
  state.counters["file_bytes"] = double(bytes);
  state.SetItemsProcessed(state.iterations() * std::int64_t(picture().pixels.size()));
}

void BM_EncodeGiflib(benchmark::State& state) {
  const auto im = giflib_image();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = giflib_oracle::encode(im);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = double(bytes);
  state.SetItemsProcessed(state.iterations() * std::int64_t(picture().pixels.size()));
}

// Both decoders read the same file (giflib's), so the comparison is on identical LZW data.
void BM_DecodeOurs(benchmark::State& state) {
  const auto file = giflib_oracle::encode(giflib_image());
  for (auto _ : state) {
    formats::IndexImage canvas;
    core::Palette768 pal{};
    auto r = formats::read_gif(file, {}, canvas, pal);
    benchmark::DoNotOptimize(canvas.pixels.data());
    if (!r.ok()) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(picture().pixels.size()));
}

void BM_DecodeGiflib(benchmark::State& state) {
  const auto file = giflib_oracle::encode(giflib_image());
  for (auto _ : state) {
    auto d = giflib_oracle::decode(file);
    benchmark::DoNotOptimize(d.raster.data());
    if (!d.ok) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(picture().pixels.size()));
}

BENCHMARK(BM_EncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGiflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGiflib)->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
