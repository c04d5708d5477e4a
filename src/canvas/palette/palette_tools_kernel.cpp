// src/canvas/palette/palette_tools_kernel.cpp: tone merging and palette compaction.
#include "canvas/palette/palette_tools_kernel.h"

#include <algorithm>

namespace canvas {
namespace {

int floor_div(int a, int n) {
  const int q = a / n;
  // C++ division rounds toward zero, so -1 / 4 is 0; the correction makes it -1.
  return (a % n != 0 && (a < 0) != (n < 0)) ? q - 1 : q;
}

}  // namespace

// Rounds to the nearest multiple of n, halves up: with n = 8, 3 gives 0, 4 gives 8, and 255 gives
// 256, clamped to 255.
int merge_tone(int v, int n) { return std::clamp(n + n * floor_div(v - n / 2, n), 0, 255); }

std::array<std::uint8_t, 256> compact_palette(core::Palette768& pal, const std::array<bool, 256>& used) {
  const core::Palette768 old = pal;
  pal.fill(0);
  std::array<std::uint8_t, 256> map{};
  int next = 0;
  for (int i = 0; i < 256; ++i) {
    if (!used[i]) continue;
    map[i] = std::uint8_t(next);
    for (int k = 0; k < 3; ++k) pal[3 * next + k] = old[3 * i + k];
    ++next;
  }
  return map;
}

}  // namespace canvas
