// libFuzzer target: the PNG reader and the alpha picture on any bytes, and the reader into rows
// over the same bytes whole and in pieces (of a size the first byte picks): both must agree on
// success, the mask and every pixel.
#include "formats/codecs/png_codec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Rows {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  formats::PngBgrRead result;
};

template <class Read>
Rows read_rows(Read read) {
  Rows out;
  const formats::RowTarget target{[&out](int w, int h) {
                                    // Room as the program's bitmap has it; the fuzzer's memory is smaller.
                                    if (std::uint64_t(w) * std::uint64_t(h) > (std::uint64_t{1} << 24)) return false;
                                    out.width = w;
                                    out.pixels.assign(std::size_t(w) * std::size_t(h), 0);
                                    return true;
                                  },
                                  [&out](int y) { return out.pixels.data() + std::size_t(y) * std::size_t(out.width); }};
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
  if (whole.result.ok() && (whole.result.masked != pieces.result.masked || whole.pixels != pieces.pixels)) __builtin_trap();
  return 0;
}
