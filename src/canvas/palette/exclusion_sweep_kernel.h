// src/canvas/palette/exclusion_sweep_kernel.h: colour exclusion's merges within ten levels, a distance at a time over the whole colour cube.
// Pure code: no Qt. Values are named by their rank (order of first appearance).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "canvas/palette/colour_key_tables.h"
#include "core/progress.h"
#include "platform/base/plane_memory.h"

namespace canvas::exclusion {

// Sum of channel differences up to which the sweep finds the pairs.
inline constexpr int kNearest = 10;

// Every pair at distance 1, then every pair at distance 2, and so on up to kNearest, each
// distance's pairs in the order of the full scan (i, then j below i) and merged when both values
// are still there. Values only go and their colours stay, so the pair the full scan finds at a step
// is the first pair in this order whose two values are both still there: the same merges, found a
// distance at a time from the colours present around each value (most merges of a photo lie
// within a few levels) instead of one search after each merge. Needs distinct colours of 0..255.
class NearSweep {
public:
  using MeanOffsets = std::array<std::array<double, 256>, 3>;

  // c: the colour of each rank; mean: the mean colour that decides which value of a pair goes.
  NearSweep(const platform::LargeVector<std::array<int, 3>>& c, const std::array<double, 3>& mean);

  // False when a colour has a channel outside 0..255 or two values share a colour.
  bool usable() const { return m_usable; }
  bool gone(int rank) const { return (m_gone[std::size_t(rank) >> 6] >> (rank & 63)) & 1; }

  // Up to `most` merges, logged as (removed, kept) ranks; merge_begins() before each. progress
  // (values done, value count) every 128 values of the first distance. The count made.
  int run(int most, platform::LargeVector<std::pair<int, int>>& merges, const std::function<void()>& merge_begins,
          const core::ProgressFn& progress);

  // Whether each value (by rank) is its colour's key, so the table of colours can map values.
  bool keyed_by(const std::vector<std::int32_t>& values) const;
  // Once the merging is done, for values that are their colours' keys: the table of colours takes
  // the final value of each value (values[final_rank[rank]]), read back by final_of(value).
  void set_finals(const std::vector<std::int32_t>& values, const platform::LargeVector<int>& final_rank);
  std::int32_t final_of(std::int32_t value) const { return m_rank_of.at(value).rank; }

private:
  struct Alive {
    std::int32_t key;   // the colour
    int rank;
  };
  struct RankOf {
    int rank = -1;   // the final value once set_finals ran
    bool set() const { return rank >= 0; }
  };

  int from_mean(int r, int g, int b) const;
  void collect(int d, const core::ProgressFn& progress);
  void sort_by_higher_rank();
  void drop_gone();

  bool m_usable = false;
  int m_count = 0;
  platform::LargeVector<Alive> m_alive;   // the values still there, by their colours' words
  CubeTable<RankOf> m_rank_of;            // colour -> rank
  std::vector<std::uint64_t> m_present;   // a bit for the colour of each value still there
  std::vector<std::uint64_t> m_gone;      // a bit for each rank merged away
  MeanOffsets m_off;                      // |level - mean| for each channel and level
  platform::LargeVector<std::uint64_t> m_pairs, m_sorted;   // one distance's pairs
};

}  // namespace canvas::exclusion
