// One-bit wireless bitmap (type 0): the writer's grey thresholds and the reader.
#pragma once
#include "formats/codecs/image.h"

namespace formats {

// Widest and tallest picture a two-byte size field holds.
inline constexpr int kWbmpMaxSide = 16383;

// Bit of pixel (x, y) with colour c: white (true) from grey level 156 up, black below 100,
// and in between a chessboard that is white where x + y is even. Level = (r + g + b) div 3.
constexpr bool wbmp_white(std::uint32_t c, int x, int y) {
  const int level = (red_of(c) + green_of(c) + blue_of(c)) / 3;
  if (level >= 156) return true;
  if (level < 100) return false;
  return (x + y) % 2 == 0;
}

// Header 0, 0, width, height (one byte below 128, else two), then rows top-down of
// (W - 1) div 8 + 1 bytes, most significant bit first, 1 = white. Refuses (GiantSize) a
// side above kWbmpMaxSide, which the two-byte field cannot hold.
Encoded write_wbmp(const Image32& img, const ProgressFn& progress = {});

// Pixels become white 0x00FFFFFF or black 0. Errors: BadSignature (type byte not 0, or a side
// of 0: the "corrupted" message), GiantSize (a size field longer than two bytes), Truncated.
Decoded<Image32> read_wbmp(std::span<const std::uint8_t> data, const ProgressFn& progress = {});

}  // namespace formats
