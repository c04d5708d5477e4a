// src/canvas/palette/colour_exclusion_kernel.h: excluding colours one by one, the closest pair each time.
// Pure code: no Qt, no forms. Values are palette indexes (8-bit mode) or colour integers 0x00BBGGRR.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "canvas/palette/colour_census_kernel.h"

namespace canvas {

// The start value of the "exclude until" question: with halve, half the smallest power of two
// not below n; otherwise n - cnt.
int exclusion_start(int n, int cnt, bool halve);

struct ExclusionHooks {
  std::function<void(int step, int steps)> step_begins;   // step 1..steps
  ProgressFn pair_search;   // every 128 values of the first search for pairs: (i, values searched)
};

// Removes cnt values: each time the closest remaining pair (sum of channel differences; the first
// strictly closest), the one farther from the mean giving way to the other in every pixel.
void exclude_colours(std::span<std::int32_t> plane, const ColourCensus& census, int cnt, const ValueRgb& rgb,
                     const ExclusionHooks& hooks = {});

}  // namespace canvas
