// libFuzzer target: the JPEG reader on any bytes.
#include "formats/codecs/jpeg_codec.h"

#include <cstddef>
#include <cstdint>

// Traps when a successful read gives a pixel count other than width times height, or when a failed
// read leaves any pixels behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::Decoded<formats::Image32> r = formats::read_jpeg({data, size});
  if (r.ok() && r.image.pixels.size() != std::size_t(r.image.width) * std::size_t(r.image.height)) __builtin_trap();
  if (!r.ok() && !r.image.pixels.empty()) __builtin_trap();
  return 0;
}
