// RLE8 and RLE4 decoding over a byte span, each code's pixels cut at the end of their row.
#include "platform/base/bmp_rle.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/base/byte_reader.h"

namespace platform {

RleResult decode_bmp_rle(std::span<const std::uint8_t> data, int width, int height, bool four, const RleSink& put) {
  ByteReader r(data);
  std::int64_t x = 0, row = 0;
  std::array<std::uint8_t, 255> run{};   // one code's pixels: at most 255
  // Hands the first count of run's pixels over, as far as they stay inside the row.
  auto emit = [&](unsigned count) {
    if (row < height && x < width) {
      const int n = int(std::min<std::int64_t>(count, width - x));
      put(int(row), int(x), run.data(), n);
    }
    x += count;
  };
  while (row < height) {
    if (!r.has(2)) return RleResult::Truncated;
    const unsigned count = r.u8(), value = r.u8();
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) run[i] = std::uint8_t(four ? ((i % 2) ? value & 15u : value >> 4) : value);
      emit(count);
    } else if (value == 0) {   // end of line
      x = 0;
      ++row;
    } else if (value == 1) {   // end of picture
      return RleResult::Ok;
    } else if (value == 2) {   // jump right and up
      if (!r.has(2)) return RleResult::Truncated;
      x += r.u8();
      row += r.u8();
    } else {   // literal run of value pixels, padded to a whole word
      const std::size_t n = four ? (value + 1) / 2 : value;
      if (!r.has(n + (n & 1))) return RleResult::Truncated;
      const auto lit = r.bytes(n);
      for (unsigned i = 0; i < value; ++i)
        run[i] = std::uint8_t(four ? ((i % 2) ? lit[i / 2] & 15u : lit[i / 2] >> 4) : lit[i]);
      emit(value);
      r.skip(n & 1);
    }
  }
  return RleResult::Ok;   // a jump or line end past the top: the picture is complete
}

bool rle_size_plausible(std::uint64_t width, std::uint64_t rows, std::uint64_t data_bytes) {
  constexpr std::uint64_t kFreePixels = std::uint64_t{1} << 24, kPixelsPerByte = 512;
  if (width != 0 && rows > UINT64_MAX / width) return false;
  return rows * width <= kFreePixels || rows * width / kPixelsPerByte <= data_bytes;
}

}  // namespace platform
