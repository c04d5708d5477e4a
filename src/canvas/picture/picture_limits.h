// src/canvas/picture/picture_limits.h: the largest picture the program makes, for commands that
// compute a new size and must refuse it before they allocate anything.
#pragma once

namespace canvas {
// Pixels of the largest picture (what one bitmap can hold).
constexpr long long kLargestPicturePixels = 1LL << 28;
// Both sides at least 1 and the area within the limit; 64-bit, so products do not wrap.
constexpr bool picture_size_fits(long long w, long long h) {
  return w >= 1 && h >= 1 && w <= kLargestPicturePixels && h <= kLargestPicturePixels / w;
}
// The new-picture refusal in the program's message box: the size and why it cannot be made.
void refuse_picture_size(long long w, long long h);
}  // namespace canvas
