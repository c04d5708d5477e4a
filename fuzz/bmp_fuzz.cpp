// libFuzzer target: the BMP reader on arbitrary bytes must return an error or a picture, never
// read out of bounds or allocate without limit; the same bytes read in chunks, as files are,
// must give the same answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBitmap bmp;
  const platform::BmpError whole = platform::read_bmp({data, size}, bmp);
  TBitmap chunked;
  std::size_t at = 0;
  const platform::BmpError pulled = platform::read_bmp(
      [&](std::uint8_t* into, std::size_t most) {
        const std::size_t n = std::min({most, std::size_t{4093}, size - at});
        if (n) std::memcpy(into, data + at, n);
        at += n;
        return n;
      },
      size, chunked);
  if (pulled != whole || chunked.Width != bmp.Width || chunked.Height != bmp.Height) __builtin_trap();
  if (whole == platform::BmpError::None) {
    // Touch every pixel so that a wrong size shows up under the address sanitizer.
    std::uint32_t sum = 0;
    for (int y = 0; y < bmp.Height; ++y) {
      if (!std::equal(bmp.row32(y), bmp.row32(y) + bmp.Width, chunked.row32(y))) __builtin_trap();
      for (int x = 0; x < bmp.Width; ++x) sum += bmp.row32(y)[x];
    }
    volatile std::uint32_t sink = sum;
    (void)sink;
  }
  return 0;
}
