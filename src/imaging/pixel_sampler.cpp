// The fractional-point sampler that the rotation and the raster resize share.
#include "imaging/pixel_sampler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"

namespace imaging {

// Blends the four pixels around a fractional point and, with nearest, trades the blend for
// whichever of the four lies closest to it in RGB. The form's method supplies the pixel reader,
// takes the colour, and uses the returned corner to look up the matching 8-bit index. Corner
// coordinates are filled in only with nearest; otherwise they stay 0.
Sample sample_point(const PixelAt& pixel, int w, int h, double x, double y, bool nearest) {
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
    // Left of 0 the fraction is negative, so the blend extrapolates: at x = -0.5 with values 0 and
    // 200, top is -100, and the clamp brings it to 0.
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
    // The strict comparison keeps the earlier corner on a tie.
    if (best_d < 0 || d < best_d) best = k, best_d = d;
  }
  s.colour = c[best];
  s.corner_x = xs[best];
  s.corner_y = ys[best];
  return s;
}

}  // namespace imaging

int TForm1::GetPixVal(TBitmap* b, double x, double y, bool nea) {
  const imaging::Sample s = imaging::sample_point([this, b](int px, int py) { return GetPixelz(b, px, py); },
                                                  b->Width, b->Height, x, y, nea);
  if (nea && Unit1::OldMode && Unit1::bm256) Unit1::gpvc = GetPixelz(Unit1::bm256, s.corner_x, s.corner_y) & 255;
  return s.colour;
}
