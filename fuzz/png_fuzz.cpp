// libFuzzer target: the PNG reader and the alpha picture on any bytes, and the reader into rows of
// the work bitmap's layout (plain 8-bit colour rows take the row conversion) over the same bytes
// whole and in pieces (of a size the first byte picks): both must agree with the picture on
// success, the mask and every pixel.
#include "formats/codecs/png_codec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Rows {
  std::vector<std::vector<std::uint32_t>> rows;   // each row in a block of its own, so that a write past its end is seen
  formats::PngBgrRead result;
};

template <class Read>
Rows read_rows(Read read) {
  Rows out;
  const formats::RowTarget target{[&out](int w, int h) {
                                    // Room as the program's bitmap has it; the fuzzer's memory is smaller.
                                    if (std::uint64_t(w) * std::uint64_t(h) > (std::uint64_t{1} << 24)) return false;
                                    out.rows.assign(std::size_t(h), std::vector<std::uint32_t>(std::size_t(w)));
                                    return true;
                                  },
                                  [&out](int y) { return out.rows[std::size_t(y)].data(); }};
  out.result = read(target);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::PngRead r = formats::read_png({data, size});
  if (r.ok()) {
    const formats::Image32 mask = formats::png_alpha_picture(r.image);
    if (mask.pixels.size() != r.image.pixels.size()) __builtin_trap();
    if (r.masked != !r.image.alpha.empty()) __builtin_trap();
  }
  const std::size_t piece = size > 0 ? std::size_t(data[0]) + 1 : 1;
  std::size_t at = 0;
  const formats::ByteSource source{[&](std::uint8_t* into, std::size_t most) {
                                     const std::size_t n = std::min({most, piece, size - at});
                                     if (n > 0) std::memcpy(into, data + at, n);
                                     at += n;
                                     return n;
                                   },
                                   size};
  const Rows whole = read_rows([&](const formats::RowTarget& t) { return formats::read_png_bgr({data, size}, t, false); });
  const Rows pieces = read_rows([&](const formats::RowTarget& t) { return formats::read_png_bgr(source, t, false); });
  if (whole.result.ok() != pieces.result.ok()) __builtin_trap();
  if (!whole.result.ok()) return 0;
  if (whole.result.masked != pieces.result.masked || whole.rows != pieces.rows) __builtin_trap();
  // Rows read whole are a picture the reader takes too (one too large for the rows' room is
  // refused by them alone).
  if (!r.ok()) __builtin_trap();
  if (whole.result.masked != r.masked || whole.rows.size() != std::size_t(r.image.height)) __builtin_trap();
  // Blue, green, red, 0 in the rows; red, green, blue in the picture's pixels.
  for (std::size_t y = 0; y < whole.rows.size(); ++y)
    for (std::size_t x = 0; x < whole.rows[y].size(); ++x) {
      const std::uint32_t p = r.image.pixels[y * std::size_t(r.image.width) + x];
      if (whole.rows[y][x] != (((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF))) __builtin_trap();
    }
  return 0;
}
