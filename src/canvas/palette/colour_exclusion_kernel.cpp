// src/canvas/palette/colour_exclusion_kernel.cpp: excluding colours: the near pairs by the sweep, the rest through partners, then one pass over the picture.
#include "canvas/palette/colour_exclusion_kernel.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>
#include <vector>

#include "canvas/palette/colour_key_tables.h"
#include "canvas/palette/exclusion_partners_kernel.h"
#include "canvas/palette/exclusion_sweep_kernel.h"
#include "platform/base/plane_memory.h"

namespace canvas {

int exclusion_start(int n, int cnt, bool halve) {
  if (!halve) return n - cnt;
  int p = 1;
  while (p < n) p *= 2;
  return p / 2;
}

void exclude_colours(std::span<std::int32_t> plane, const ColourCensus& census, int cnt, const ValueRgb& rgb,
                     const ExclusionHooks& hooks) {
  const int n = int(census.values.size());
  if (cnt < 1 || n < 2) return;
  platform::LargeVector<std::array<int, 3>> c(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) c[std::size_t(i)] = rgb(census.values[std::size_t(i)]);

  if (hooks.step_begins) hooks.step_begins(1, cnt);
  const int most = std::min(cnt, n - 1);   // each merge leaves one value fewer; one stays
  platform::LargeVector<std::pair<int, int>> merges;   // (removed, kept) ranks, in order
  merges.reserve(std::size_t(most));
  const std::function<void()> merge_begins = [&] {
    if (!merges.empty() && hooks.step_begins) hooks.step_begins(int(merges.size()) + 1, cnt);
  };
  exclusion::NearSweep sweep(c, census.mean);
  int done = 0;
  std::vector<int> ranks;   // the values left to the partner search
  if (sweep.usable()) {
    done = sweep.run(most, merges, merge_begins, hooks.pair_search);
    if (done < most)
      for (int rank = 0; rank < n; ++rank)
        if (!sweep.gone(rank)) ranks.push_back(rank);
  } else {
    ranks.resize(std::size_t(n));
    std::iota(ranks.begin(), ranks.end(), 0);
  }
  if (done < most) exclusion::merge_by_partners(c, ranks, census.mean, most - done, merges, merge_begins, hooks.pair_search);

  // Every merged value ends as the value its chain of merges leads to; one pass over the picture.
  if (merges.empty()) return;
  // Backwards through the merges: a value merged into one merged later ends where that one does.
  platform::LargeVector<int> final_rank(static_cast<std::size_t>(n));
  std::iota(final_rank.begin(), final_rank.end(), 0);
  for (auto m = merges.rbegin(); m != merges.rend(); ++m) final_rank[std::size_t(m->first)] = final_rank[std::size_t(m->second)];
  const auto rewrite = [&](const auto& final_of) {
    std::int32_t last_in = census.values[0], last_out = final_of(last_in);
    for (std::int32_t& v : plane) {
      if (v != last_in) {
        last_in = v;
        last_out = final_of(v);
      }
      v = last_out;
    }
  };
  // Values that are their own colours (24-bit pictures) find their final values through the
  // sweep's table of colours, written over with them.
  if (sweep.usable() && sweep.keyed_by(census.values)) {
    sweep.set_finals(census.values, final_rank);
    rewrite([&](std::int32_t v) { return sweep.final_of(v); });
    return;
  }
  struct Final {
    std::int32_t value = 0;
    bool merged = false;
    bool set() const { return merged; }
  };
  exclusion::CubeTable<Final> cube(merges.size());
  exclusion::KeyTable other;
  std::vector<std::int32_t> other_final;
  for (int rank = 0; rank < n; ++rank) {
    if (final_rank[std::size_t(rank)] == rank) continue;   // not merged away
    const std::int32_t from = census.values[std::size_t(rank)], to = census.values[std::size_t(final_rank[std::size_t(rank)])];
    if (exclusion::CubeTable<Final>::fits(from)) {
      cube.slot(from) = {to, true};
    } else {
      other.add(from, int(other_final.size()));
      other_final.push_back(to);
    }
  }
  rewrite([&](std::int32_t v) {
    if (exclusion::CubeTable<Final>::fits(v)) {
      const Final* f = cube.find(v);
      return f ? f->value : v;
    }
    const int f = other.find(v);
    return f < 0 ? v : other_final[std::size_t(f)];
  });
}

}  // namespace canvas
