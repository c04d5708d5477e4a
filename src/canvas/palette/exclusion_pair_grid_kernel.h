// src/canvas/palette/exclusion_pair_grid_kernel.h: for colour exclusion, each value's closest remaining value below it, through the cells of the colour cube.
// Pure code: no Qt. Values are named by their rank (order of first appearance) outside, by an id inside.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/plane_memory.h"

namespace canvas::exclusion {

// The values in cells of the colour cube, to find for a value its closest remaining value of a
// lower number (sum of channel differences; the lower number on a tie) without looking at every
// pair. Inside, values go by an id in the order of the cells, so that values of near colours lie
// near each other in memory; the number a value had (its rank) decides "lower" and ties. Each
// cell keeps its remaining values by ascending rank, so a search stops in a cell at the first
// value that is not lower.
class PairGrid {
public:
  static constexpr int kSpares = 3;
  struct Best {
    static std::array<int, kSpares> none() {
      std::array<int, kSpares> a;
      a.fill(-1);
      return a;
    }
    int d = 0;
    int j = -1;   // id; -1: no remaining value below
    // The next values at distance d, by ascending rank (-1 past the last): all there were, or the
    // lowest ranks of them. As values go, the first one still there is the closest.
    std::array<int, kSpares> spare = none();
  };

  // c: the colour of each rank; it must outlive the grid.
  explicit PairGrid(const platform::LargeVector<std::array<int, 3>>& c);

  int size() const { return int(m_node.size()); }
  int rank(int id) const { return m_node[std::size_t(id)].rank; }
  int id_of(int rank) const { return m_id_of[std::size_t(rank)]; }
  const int* id_address(int rank) const { return &m_id_of[std::size_t(rank)]; }
  // Asks for the memory a removal of id will touch.
  void prefetch_cell(int id) const {
    if (m_direct_only) return;
    const std::array<int, 3> p = colour(id);
    __builtin_prefetch(&m_cells[std::size_t(cell_of(p))]);
  }
  std::array<int, 3> colour(int id) const {
    if (m_direct_only) return m_rank_c[std::size_t(id)];   // ids are ranks
    const Node& v = m_node[std::size_t(id)];
    return {v.r, v.g, v.b};
  }
  const void* node_address(int id) const { return &m_node[std::size_t(id)]; }

  bool removed(int id) const { return (m_gone[std::size_t(id) >> 6] >> (id & 63)) & 1; }

  void remove(int id);

  // The closest remaining value below id a.
  Best closest_below(int id_a) const;

private:
  // Smallest distance along one channel from v to the levels of row `row` of rows of `side`.
  static int one_distance(int v, int row, int side) {
    const int lo = row * side, hi = lo + side - 1;
    return v < lo ? lo - v : v > hi ? v - hi : 0;
  }
  // Cells of 4 levels a channel, in blocks of 8 x 8 x 8 cells.
  static constexpr int kShift = 2, kSide = 1 << kShift, kAxis = 256 >> kShift, kDirect = 4096;
  static constexpr int kBlock = 8, kBlocks = kAxis / kBlock;
  static int axis(int v) { return std::clamp(v, 0, 255) >> kShift; }
  static int cell_of(const std::array<int, 3>& p) { return (axis(p[0]) * kAxis + axis(p[1])) * kAxis + axis(p[2]); }
  static int block_of(const std::array<int, 3>& p) {
    return ((axis(p[0]) / kBlock) * kBlocks + axis(p[1]) / kBlock) * kBlocks + axis(p[2]) / kBlock;
  }

  // A bit for each cell that has values, 4 x 4 x 4 cells a word: the walk skips empty cells
  // without touching their ranges. kBrickRows[c][i]: the bits of the cells at row i of channel c.
  static std::size_t occupied_word(int x, int y, int z) { return std::size_t((x >> 2) | ((y >> 2) << 4) | ((z >> 2) << 8)); }
  static std::uint64_t occupied_bit(int x, int y, int z) { return std::uint64_t{1} << ((x & 3) | ((y & 3) << 2) | ((z & 3) << 4)); }
  static constexpr std::array<std::array<std::uint64_t, 4>, 3> kBrickRows = [] {
    std::array<std::array<std::uint64_t, 4>, 3> rows{};
    for (int bit = 0; bit < 64; ++bit)
      for (int c = 0; c < 3; ++c) rows[std::size_t(c)][std::size_t((bit >> (2 * c)) & 3)] |= std::uint64_t{1} << bit;
    return rows;
  }();
  bool occupied(int x, int y, int z) const { return m_occupied[occupied_word(x, y, z)] & occupied_bit(x, y, z); }

  struct Point {
    int rank;
    std::uint8_t r, g, b;
  };
  struct Range {
    std::uint32_t begin = 0, end = 0;   // the cell's remaining values in m_points
  };
  const platform::LargeVector<std::array<int, 3>>& m_rank_c;
  // Each value's colour (channels of 0..255 unless direct only) and rank.
  struct Node {
    std::uint8_t r = 0, g = 0, b = 0;
    int rank = 0;
  };
  platform::LargeVector<Node> m_node;   // by id
  std::vector<std::uint64_t> m_gone;    // a bit for each id removed: small enough to stay in the cache
  platform::LargeVector<int> m_id_of;
  platform::LargeVector<Point> m_points;
  platform::LargeVector<Range> m_cells;   // one past the last cell: the end of m_points
  std::vector<int> m_block_count = std::vector<int>(std::size_t(kBlocks) * kBlocks * kBlocks, 0);
  std::vector<std::uint64_t> m_occupied = std::vector<std::uint64_t>(std::size_t(kAxis) * kAxis * kAxis / 64, 0);
  bool m_direct_only = false;
};

}  // namespace canvas::exclusion
