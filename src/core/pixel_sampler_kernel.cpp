// src/core/pixel_sampler_kernel.cpp: the fractional-point sampler that rotation and resize share.
#include "core/pixel_sampler_kernel.h"

namespace core {

Sample sample_point(const PixelAt& pixel, int w, int h, double x, double y, bool nearest) {
  return sample_point_of(pixel, w, h, x, y, nearest);
}

}  // namespace core
