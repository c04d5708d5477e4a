// The MLF glyph kernel: one line of text at scale 2, bold, into a 32-bit pixel buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_main.h"
#include "text/mlf_format.h"
#include "text/mlf_render.h"

namespace {
// A font of height 16 whose 95 printable glyphs are 12 pixels wide with a checker pattern.
std::vector<std::uint8_t> checker_font() {
  std::string src = "SS32\r\nFS255\r\nGY16\r\n";
  for (int c = 32; c < 127; ++c) {
    src += "SN" + std::to_string(c) + "\r\n";
    for (int r = 0; r < 16; ++r) src += (r % 2 ? "010101010101" : "101010101010") + std::string("\r\n");
  }
  return text::font_source_to_mlf(src).mlf;
}
}  // namespace

static void BM_MlfDrawLine(benchmark::State& state) {
  const std::vector<std::uint8_t> image = checker_font();
  const text::MlfIndex idx = text::read_mlf_index(image);
  const text::MlfFontView font{image, &idx.offsets, idx.height};
  const std::string line = "The quick brown fox jumps over the lazy dog 0123456789";
  const int w = 2000, h = 40;
  std::vector<std::uint32_t> pixels(std::size_t(w) * h);
  for (auto _ : state) {
    text::mlf_draw(font, line, 0, 0, true, 1, 0, 2, w, h, [&](int l, int t, int r, int b) {
      for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) pixels[std::size_t(y) * w + x] = 0x00112233;
    });
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_MlfDrawLine);

static void BM_MlfReadIndex(benchmark::State& state) {
  const std::vector<std::uint8_t> image = checker_font();
  for (auto _ : state) benchmark::DoNotOptimize(text::read_mlf_index(image));
}
BENCHMARK(BM_MlfReadIndex);

MORLINTA_BENCH_MAIN()
