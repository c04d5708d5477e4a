// libFuzzer target: the BMP reader on arbitrary bytes must return an error or a picture, never
// read out of bounds or allocate without limit.
#include <cstddef>
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBitmap bmp;
  if (platform::read_bmp({data, size}, bmp) == platform::BmpError::None) {
    // Touch every pixel so that a wrong size shows up under the address sanitizer.
    std::uint32_t sum = 0;
    for (int y = 0; y < bmp.Height; ++y)
      for (int x = 0; x < bmp.Width; ++x) sum += bmp.row32(y)[x];
    volatile std::uint32_t sink = sum;
    (void)sink;
  }
  return 0;
}
