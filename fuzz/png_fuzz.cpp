// libFuzzer target: the PNG reader and the alpha picture on any bytes, and the reader into rows of
// the work bitmap's layout (plain 8-bit colour rows take the row conversion) against it.
#include "formats/codecs/png_codec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::PngRead r = formats::read_png({data, size});
  if (r.ok()) {
    const formats::Image32 mask = formats::png_alpha_picture(r.image);
    if (mask.pixels.size() != r.image.pixels.size()) __builtin_trap();
    if (r.masked != !r.image.alpha.empty()) __builtin_trap();
  }
  // Each row in a block of its own, so that a write past a row's end is seen.
  std::vector<std::vector<std::uint32_t>> rows;
  const formats::RowTarget target{[&](int w, int h) {
                                    rows.assign(std::size_t(h), std::vector<std::uint32_t>(std::size_t(w)));
                                    return true;
                                  },
                                  [&](int y) { return rows[std::size_t(y)].data(); }};
  const formats::PngBgrRead b = formats::read_png_bgr({data, size}, target, false);
  if (b.ok() != r.ok()) __builtin_trap();
  if (!r.ok()) return 0;
  if (b.masked != r.masked || rows.size() != std::size_t(r.image.height)) __builtin_trap();
  // Blue, green, red, 0 in the rows; red, green, blue in the picture's pixels.
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const std::uint32_t p = r.image.pixels[y * std::size_t(r.image.width) + x];
      if (rows[y][x] != (((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF))) __builtin_trap();
    }
  return 0;
}
