// The geometry of the selection rotation: the output box and the nine twist laws.
#include "canvas/selection/rotation_kernel.h"

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {
// A side that covers twice the half extent, kept of the same parity as the selection's side
// so that the box stays centred on whole pixels.
int side_of(long double rad, int side) {
  int f = int(std::ceil(2 * rad - 0.00001L));
  if ((f - side) % 2 != 0) ++f;
  return f;
}

// Weight of a Gaussian twist: 1 / 2^(z^2).
long double gauss(long double z) { return std::pow(2.0L, -(z * z)); }

// The two-sided linear law: rising to the full angle at half the span, falling back to 0.
long double two_sided(long double a, long double p, long double span) {
  const long double half = span / 2;
  return p < half ? a * p / half : a * (span - p) / half;
}
}  // namespace

RotationBox rotation_box(int w, int h, long double a, int twist, long double cx, long double cy, int pic_w,
                         int pic_h) {
  const long double hw = w / 2.0L, hh = h / 2.0L;
  RotationBox box;
  if (twist == 1 || twist == 3 || twist == 5 || twist == 7) {
    const long double rad = std::sqrt(2.0L) * std::max(hw, hh);
    box.fw = box.fh = int(std::floor(2 * rad + 1)) - 1;
    return box;
  }
  long double radx = 0, rady = 0;
  if (twist == 0) {
    const long double rd = std::sqrt(hw * hw + hh * hh);
    const long double d1 = std::atan2((long double)h, (long double)w) + a;
    const long double d2 = std::atan2(-(long double)h, (long double)w) + a;
    radx = std::max(std::fabs(rd * std::cos(d1)), std::fabs(rd * std::cos(d2)));
    rady = std::max(std::fabs(rd * std::sin(d1)), std::fabs(rd * std::sin(d2)));
  } else {
    radx = std::max(cx, pic_w - cx);
    rady = std::max(cy, pic_h - cy);
  }
  box.fw = side_of(radx, w);
  box.fh = side_of(rady, h);
  return box;
}

TwistAngles twist_angles(int twist, long double a, long double p, int w, int h, long double rd) {
  switch (twist) {
    case 1: {
      const long double t = a * p / rd;
      return {t, t};
    }
    case 2:
      return {a * p / w, a * p / h};
    case 3: {
      const long double t = two_sided(a, p, rd);
      return {t, t};
    }
    case 4:
      return {two_sided(a, p, w), two_sided(a, p, h)};
    case 5: {
      const long double t = a * gauss(3 * p / rd - 3);
      return {t, t};
    }
    case 6:
      return {a * gauss(3 * p / w - 3), a * gauss(3 * p / h - 3)};
    case 7: {
      const long double t = a * gauss(6 * p / rd - 3);
      return {t, t};
    }
    case 8:
      return {a * gauss(6 * p / w - 3), a * gauss(6 * p / h - 3)};
    default:
      return {a, a};
  }
}

}  // namespace canvas
