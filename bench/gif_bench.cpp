// GIF encode and decode of 1920 x 1080 8-bit pictures, ours against giflib on the same data in
// memory, one thread each: a photo-like index plane, and palette artwork (flat shapes, lines and
// a dithered band in 16 of the 256 entries: long runs, few colours).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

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

// Palette artwork: a banded background, rectangles and discs in flat colours, thin diagonal lines,
// a checker-dithered band and a strip of pixel text, 16 indexes scattered over the table.
const formats::IndexImage& artwork() {
  static const formats::IndexImage img = [] {
    formats::IndexImage im(1920, 1080);
    const auto ink = [](int k) { return std::uint8_t((k * 37 + 5) & 255); };
    std::mt19937 rng(2);
    struct Shape { int x, y, w, h; bool disc; std::uint8_t c; };
    std::vector<Shape> shapes;
    for (int k = 0; k < 40; ++k)
      shapes.push_back({int(rng() % 1800), int(rng() % 1000), 40 + int(rng() % 300), 30 + int(rng() % 200),
                        k % 2 == 0, ink(2 + int(rng() % 12))});
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) {
        std::uint8_t c = ink(y / 135);   // bands of the background
        for (const Shape& s : shapes) {
          const int dx = x - s.x, dy = y - s.y;
          const bool in = s.disc ? (std::int64_t(dx) * dx * s.h * s.h + std::int64_t(dy) * dy * s.w * s.w <=
                                    std::int64_t(s.w) * s.w * s.h * s.h)
                                 : (dx >= 0 && dx < s.w && dy >= 0 && dy < s.h);
          if (in) c = s.c;
        }
        if ((x + 2 * y) % 97 < 2) c = ink(14);                                // thin lines
        if (y >= 700 && y < 760) c = (x + y) % 2 ? ink(3) : ink(9);           // dithered band
        if (y >= 900 && y < 916 && ((x * 5 + y) % 11 < 3) && (x / 9) % 3) c = ink(15);   // text strip
        im.pixels[std::size_t(y) * 1920 + std::size_t(x)] = c;
      }
    return im;
  }();
  return img;
}

core::Palette768 palette() {
  core::Palette768 pal{};
  for (int i = 0; i < 768; ++i) pal[std::size_t(i)] = (i * 37) & 255;
  return pal;
}

giflib_oracle::Image giflib_image(const formats::IndexImage& pic = picture()) {
  giflib_oracle::Image im;
  im.screen_width = im.width = pic.width;
  im.screen_height = im.height = pic.height;
  im.pixels = pic.pixels;
  const auto pal = palette();
  for (int i = 0; i < 256; ++i)
    im.colours.push_back({std::uint8_t(pal[std::size_t(i * 3)]), std::uint8_t(pal[std::size_t(i * 3 + 1)]),
                          std::uint8_t(pal[std::size_t(i * 3 + 2)])});
  return im;
}

void encode_ours(benchmark::State& state, const formats::IndexImage& pic) {
  const auto pal = palette();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto w = formats::write_gif(pic, pal, {});
    bytes = w.bytes.size();
    benchmark::DoNotOptimize(w.bytes.data());
  }
  state.counters["file_bytes"] = double(bytes);
  state.SetItemsProcessed(state.iterations() * std::int64_t(pic.pixels.size()));
}

void encode_giflib(benchmark::State& state, const formats::IndexImage& pic) {
  const auto im = giflib_image(pic);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = giflib_oracle::encode(im);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = double(bytes);
  state.SetItemsProcessed(state.iterations() * std::int64_t(pic.pixels.size()));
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

void BM_EncodeOurs(benchmark::State& state) { encode_ours(state, picture()); }
void BM_EncodeGiflib(benchmark::State& state) { encode_giflib(state, picture()); }
void BM_EncodeArtworkOurs(benchmark::State& state) { encode_ours(state, artwork()); }
void BM_EncodeArtworkGiflib(benchmark::State& state) { encode_giflib(state, artwork()); }

BENCHMARK(BM_EncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGiflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeArtworkOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeArtworkGiflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGiflib)->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
