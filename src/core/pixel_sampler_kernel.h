// src/core/pixel_sampler_kernel.h: a picture sampled at a fractional point; no Qt, no forms.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace core {

// Colour (0x00BBGGRR) of pixel (x, y), inside 0..w-1, 0..h-1.
using PixelAt = std::function<std::int32_t(int x, int y)>;

struct Sample {
  std::int32_t colour = 0;   // the blend, or with nearest the chosen corner's colour
  int corner_x = 0, corner_y = 0;   // with nearest: the chosen corner
};

// Bilinear blend of the four pixels from (trunc x, trunc y) to one more in each direction, each
// coordinate clamped into the w by h picture; channels clamped to 0..255 and truncated. With
// nearest, the first corner (row by row) whose RGB distance to the blend is smallest.
// pixel is any callable (x, y) -> colour; the template spares hot loops a call through std::function.
template <class Pixel>
Sample sample_point_of(const Pixel& pixel, int w, int h, double x, double y, bool nearest) {
  const double tx = std::trunc(x), ty = std::trunc(y);
  const double fx = x - tx, fy = y - ty;   // negative left of 0, as Frac gives
  const auto cx = [w](double v) { return int(std::clamp<double>(v, 0, w - 1)); };
  const auto cy = [h](double v) { return int(std::clamp<double>(v, 0, h - 1)); };
  const std::array<int, 4> xs{cx(tx), cx(tx + 1), cx(tx), cx(tx + 1)};
  const std::array<int, 4> ys{cy(ty), cy(ty), cy(ty + 1), cy(ty + 1)};
  std::array<std::int32_t, 4> c{};
  for (int k = 0; k < 4; ++k) c[k] = pixel(xs[k], ys[k]);
  std::array<double, 3> blend{};
  for (int ch = 0; ch < 3; ++ch) {
    const auto v = [&](int k) { return double((c[k] >> (8 * ch)) & 255); };
    const double top = v(0) + fx * (v(1) - v(0));
    const double bottom = v(2) + fx * (v(3) - v(2));
    blend[ch] = std::clamp(top + fy * (bottom - top), 0.0, 255.0);
  }
  Sample s;
  if (!nearest) {
    s.colour = std::int32_t(blend[0]) | (std::int32_t(blend[1]) << 8) | (std::int32_t(blend[2]) << 16);
    return s;
  }
  int best = 0;
  double best_d = -1;
  for (int k = 0; k < 4; ++k) {
    double d = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const double e = double((c[k] >> (8 * ch)) & 255) - blend[ch];
      d += e * e;
    }
    if (best_d < 0 || d < best_d) best = k, best_d = d;
  }
  s.colour = c[best];
  s.corner_x = xs[best];
  s.corner_y = ys[best];
  return s;
}

Sample sample_point(const PixelAt& pixel, int w, int h, double x, double y, bool nearest);

}  // namespace core
