// libFuzzer target: the icon reader (BMP and PNG entries) on any bytes.
#include "formats/codecs/ico.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::Decoded<formats::Image32> r = formats::read_ico({data, size});
  if (r.ok() && r.image.pixels.size() != std::size_t(r.image.width) * std::size_t(r.image.height)) __builtin_trap();
  return 0;
}
