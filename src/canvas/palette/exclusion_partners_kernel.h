// src/canvas/palette/exclusion_partners_kernel.h: colour exclusion's merges through each value's closest remaining value below it and a queue by distance.
// Pure code: no Qt. Values are named by their rank (order of first appearance).
#pragma once
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/progress.h"
#include "platform/base/plane_memory.h"

namespace canvas::exclusion {

// `most` merges among the values of `ranks` (ascending; at least most + 1 of them), each time of
// the first strictly closest pair (i, then j below i), logged as (removed, kept) ranks with
// merge_begins() before each. colour_of: the colour of every rank. pair_search every 128 values
// of the first search: (values done, ranks.size()).
void merge_by_partners(const platform::LargeVector<std::array<int, 3>>& colour_of, const std::vector<int>& ranks,
                       const std::array<double, 3>& mean, int most, platform::LargeVector<std::pair<int, int>>& merges,
                       const std::function<void()>& merge_begins, const core::ProgressFn& pair_search);

}  // namespace canvas::exclusion
