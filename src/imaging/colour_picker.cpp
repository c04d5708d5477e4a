// The arithmetic of the colour picker window.
#include "imaging/colour_picker.h"

#include <cstdio>

namespace imaging {

int wrap_pointer(int pos, int step, int size) {
  // A full modulo, so that a step longer than a tiny picture still lands inside it.
  const int r = (pos + step) % size;
  return r < 0 ? r + size : r;
}

TColor marker_colour(TColor pixel) {
  const int r = pixel & 255, g = (pixel >> 8) & 255, b = (pixel >> 16) & 255;
  return (r >= 128 && g < 128 && b < 128) ? RGB(0, 255, 255) : RGB(255, 0, 0);
}

std::string hex_channels(TColor c) {
  char s[9];
  std::snprintf(s, sizeof s, "%02X:%02X:%02X", c & 255, (c >> 8) & 255, (c >> 16) & 255);
  return s;
}

int highest_palette_entry(const std::array<int, 768>& pal, TColor c) {
  const int r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255;
  for (int i = 255; i >= 0; --i)
    if (pal[3 * i] == r && pal[3 * i + 1] == g && pal[3 * i + 2] == b) return i;
  return -1;
}

}  // namespace imaging
