// src/core/palette.h: the palette as plain data, shared by the picture model, the kernels and codecs.
#pragma once
#include <array>
#include <cstdint>

namespace core {

// 256 entries of red, green, blue, each held in an int (entry i at 3i, 3i+1, 3i+2).
using Palette768 = std::array<int, 768>;

// Colour integer (0x00BBGGRR) of palette entry i, built from the low byte of each component.
constexpr std::int32_t palette_colour(const Palette768& pal, int i) {
  return (pal[3 * i] & 255) | ((pal[3 * i + 1] & 255) << 8) | ((pal[3 * i + 2] & 255) << 16);
}

}  // namespace core
