// libFuzzer target: the WBMP reader on any bytes; what it reads writes back and reads again to
// the same black and white picture.
#include "formats/codecs/wbmp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::Decoded<formats::Image32> r = formats::read_wbmp({data, size});
  if (!r.ok()) return 0;
  const formats::Encoded w = formats::write_wbmp(r.image);
  if (!w.ok()) __builtin_trap();
  const formats::Decoded<formats::Image32> again = formats::read_wbmp(w.bytes);
  if (!again.ok() || again.image.pixels != r.image.pixels) __builtin_trap();
  return 0;
}
