// src/canvas/palette/colour_census_kernel.h: the distinct values of a plane and its mean colour, counted for colour exclusion.
// Pure code: no Qt, no forms. Values are palette indexes (8-bit mode) or colour integers 0x00BBGGRR.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/progress.h"

namespace canvas {

using ProgressFn = core::ProgressFn;
// The channels red, green, blue of a value (through the palette for an index).
using ValueRgb = std::function<std::array<int, 3>(std::int32_t value)>;

struct ColourCensus {
  std::vector<std::int32_t> values;   // distinct values in order of first appearance
  std::array<double, 3> mean{};       // mean red, green, blue over all pixels
};

// progress every 128 pixels: (pixels done, pixel count).
ColourCensus take_census(std::span<const std::int32_t> plane, const ValueRgb& rgb, const ProgressFn& progress = {});

}  // namespace canvas
