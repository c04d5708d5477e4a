// Small palette BMPs of RLE codes, built byte by byte for the tests of both BMP readers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace support {

// A BMP with an info header of header_size bytes (40; 108 and 124 for the later versions, their
// further fields zero), bits 8 (RLE8) or 4 (RLE4), bottom-up rows, the palette of the given
// colours (0x00BBGGRR, as many entries as colours) and then the codes.
inline std::vector<std::uint8_t> rle_bmp(int bits, int w, int h, const std::vector<std::uint32_t>& colours,
                                         const std::vector<std::uint8_t>& codes, std::uint32_t header_size = 40) {
  std::vector<std::uint8_t> b;
  auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  };
  const std::uint32_t offset = 14 + header_size + 4 * std::uint32_t(colours.size());
  put('B' | 'M' << 8, 2);
  put(offset + std::uint32_t(codes.size()), 4);
  put(0, 4);
  put(offset, 4);
  put(header_size, 4);
  put(std::uint32_t(w), 4);
  put(std::uint32_t(h), 4);
  put(1, 2);                            // planes
  put(std::uint32_t(bits), 2);
  put(bits == 8 ? 1 : 2, 4);            // compression
  put(std::uint32_t(codes.size()), 4);
  put(0, 8);                            // resolution
  put(std::uint32_t(colours.size()), 4);
  put(0, 4);                            // important colours
  b.resize(14 + header_size, 0);
  for (const std::uint32_t c : colours) put(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF), 4);   // blue, green, red, 0
  b.insert(b.end(), codes.begin(), codes.end());
  return b;
}

}  // namespace support
