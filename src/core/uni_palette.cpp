// src/core/uni_palette.cpp: UNI palette building, checking and colour snapping.
#include "core/uni_palette.h"

#include <algorithm>

namespace core {
namespace {

// Each level must fit its channel's bits, or it would spill into the channel above.
int index_of_levels(const UniBits& n, int r, int g, int b) {
  return (r << (n.g + n.b)) + (g << n.b) + b;
}

// One channel of the Super rule; v in 0..255, draw a random number 0..2^31-2.
int super_level(int v, int bits, int draw) {
  // With v = 100 and 2 bits, m is 3, step 85, l 1 and u 2. The remainder t runs over 0..84 and v
  // lies 15 above level 1, so 15 of the 85 remainders go up.
  const int m = (1 << bits) - 1;
  const double step = 255.0 / m;
  const int l = v * m / 255;
  int u = v > l * step ? l + 1 : l;
  // At v = 255 l is already m; the clamp rules out a level beyond it.
  u = std::clamp(u, 0, m);
  if (u == l) return l;
  const int t = draw % (255 / m);
  return v - l * step > t ? u : l;
}

}  // namespace

void fill_uni_palette(Palette768& pal, int size_code) {
  const int count = uni_colour_count(size_code);
  for (int i = 0; i < 256; ++i) {
    const std::array<int, 3> c = i < count ? uni_entry(size_code, i) : std::array<int, 3>{0, 0, 0};
    pal[3 * i] = c[0];
    pal[3 * i + 1] = c[1];
    pal[3 * i + 2] = c[2];
  }
}

// Components are compared as whole ints, so 256 does not match 0.
bool is_uni_palette(const Palette768& pal, int size_code) {
  const int count = uni_colour_count(size_code);
  for (int i = 0; i < count; ++i) {
    const std::array<int, 3> c = uni_entry(size_code, i);
    if (pal[3 * i] != c[0] || pal[3 * i + 1] != c[1] || pal[3 * i + 2] != c[2]) return false;
  }
  return true;
}

int uni_index_simple(int r, int g, int b, int size_code) {
  const UniBits n = uni_bits(size_code);
  // Under code 0, (200, 100, 50) gives levels 6, 3 and 0, hence index 6 * 32 + 3 * 4 + 0 = 204.
  return index_of_levels(n, (r & 255) >> (8 - n.r), (g & 255) >> (8 - n.g), (b & 255) >> (8 - n.b));
}

int uni_index_super(int r, int g, int b, int size_code, const std::array<int, 3>& draws) {
  const UniBits n = uni_bits(size_code);
  return index_of_levels(n, super_level(r & 255, n.r, draws[0]), super_level(g & 255, n.g, draws[1]),
                         super_level(b & 255, n.b, draws[2]));
}

}  // namespace core
