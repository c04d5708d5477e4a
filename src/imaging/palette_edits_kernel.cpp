// src/imaging/palette_edits_kernel.cpp: colour edit arithmetic of the palette window.
#include "imaging/palette_edits_kernel.h"

#include <algorithm>
#include <cmath>

#include "core/pascal.h"

namespace imaging {

// c is a copy, so the caller's colour stays as it was. A step of 10 up from 250 stops at 255.
Rgb step_channel(Rgb c, int channel, int s, bool up) {
  int& v = c[std::size_t(channel)];
  v = up ? std::min(v + s, 255) : std::max(v - s, 0);
  return c;
}

Rgb step_proportional(Rgb c, int s, bool up) {
  if (up) return inverse(step_proportional(inverse(c), s, false));
  int m = -1;
  for (int k = 0; k < 3; ++k)
    if (c[std::size_t(k)] > 0 && (m < 0 || c[std::size_t(k)] > c[std::size_t(m)])) m = k;
  // Black has no largest channel, and leaving here also avoids a division by zero below.
  if (m < 0) return c;
  // Each channel loses the same share, rounded down: (200, 100, 50) with s = 20 becomes (180, 90,
  // 45). A step larger than old brings all three to 0.
  const int old = c[std::size_t(m)], now = std::max(old - s, 0);
  for (int k = 0; k < 3; ++k)
    c[std::size_t(k)] = k == m ? now
                               : int(core::Floor(c[std::size_t(k)] - static_cast<long double>(old - now) * c[std::size_t(k)] / old));
  return c;
}

int distance_tenths(const Rgb& a, const Rgb& b) {
  const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
  // Differences of 3, 4 and 0 give 50.
  return int(std::floor(10 * std::sqrt(dr * dr + dg * dg + db * db)));
}

int spectrum_row(int y, int h) {
  // The outer 15 pixels take in the markers. For h = 287, row 0 is 26..61, row 1 is 62..97, and
  // 98..107 hits nothing.
  if (y >= h / 7 - 15 && y <= 3 * h / 14) return 0;
  if (y > 3 * h / 14 && y <= 2 * h / 7 + 15) return 1;
  if (y >= 3 * h / 7 - 15 && y <= 7 * h / 14) return 2;
  if (y > 7 * h / 14 && y <= 4 * h / 7 + 15) return 3;
  if (y >= 5 * h / 7 - 15 && y <= 11 * h / 14) return 4;
  if (y > 11 * h / 14 && y <= 6 * h / 7 + 15) return 5;
  return -1;
}

}  // namespace imaging
