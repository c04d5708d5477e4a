// src/imaging/pixel_sampler.h: a bitmap sampled at a fractional point; no Qt, no forms.
#pragma once
#include <cstdint>
#include <functional>

namespace imaging {

// Colour (0x00BBGGRR) of pixel (x, y), inside 0..w-1, 0..h-1.
using PixelAt = std::function<std::int32_t(int x, int y)>;

struct Sample {
  std::int32_t colour = 0;   // the blend, or with nearest the chosen corner's colour
  int corner_x = 0, corner_y = 0;   // with nearest: the chosen corner
};

// Bilinear blend of the four pixels from (trunc x, trunc y) to one more in each direction, each
// coordinate clamped into the w by h bitmap; channels clamped to 0..255 and truncated. With
// nearest, the first corner (row by row) whose RGB distance to the blend is smallest.
Sample sample_point(const PixelAt& pixel, int w, int h, double x, double y, bool nearest);

}  // namespace imaging
