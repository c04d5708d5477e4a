// libFuzzer target: the PNG reader and the alpha picture on any bytes.
#include "formats/codecs/png_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::PngRead r = formats::read_png({data, size});
  if (r.ok()) {
    const formats::Image32 mask = formats::png_alpha_picture(r.image);
    if (mask.pixels.size() != r.image.pixels.size()) __builtin_trap();
    if (r.masked != !r.image.alpha.empty()) __builtin_trap();
  }
  return 0;
}
