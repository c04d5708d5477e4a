// libFuzzer target: the 8-bit BMP reader on any bytes; what it reads writes back and reads again
// to the same picture.
#include "formats/codecs/bmp8.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::Bmp8Read r = formats::read_bmp8({data, size});
  if (!r.ok()) return 0;
  const formats::Bmp8Read again = formats::read_bmp8(formats::write_bmp8(r.image, r.palette));
  if (!again.ok() || again.image.pixels != r.image.pixels || again.palette != r.palette) __builtin_trap();
  return 0;
}
