// src/canvas/palette/exclusion_pair_grid_kernel.cpp: the search for each value's closest remaining value below it, ring by ring through the cells.
#include "canvas/palette/exclusion_pair_grid_kernel.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>

namespace canvas::exclusion {

PairGrid::PairGrid(const platform::LargeVector<std::array<int, 3>>& c) : m_rank_c(c) {
  const std::size_t n = c.size();
  for (const auto& p : c)
    for (const int v : p) m_direct_only = m_direct_only || v < 0 || v > 255;   // the cell bounds need 0..255
  m_node.resize(n);
  m_gone.assign((n + 63) / 64, 0);
  m_id_of.resize(n);
  if (m_direct_only) {
    for (std::size_t i = 0; i < n; ++i) m_node[i].rank = m_id_of[i] = int(i);
    return;
  }
  // Counting sort into the cells, each cell by ascending rank: the ids.
  m_cells.assign(std::size_t(kAxis) * kAxis * kAxis + 1, {});
  for (const auto& p : c) ++m_cells[std::size_t(cell_of(p)) + 1].begin;
  for (std::size_t k = 1; k < m_cells.size(); ++k) m_cells[k].begin += m_cells[k - 1].begin;
  m_points.resize(n);
  for (Range& r : m_cells) r.end = r.begin;
  for (std::size_t i = 0; i < n; ++i) {
    const int id = int(m_cells[std::size_t(cell_of(c[i]))].end++);
    m_points[std::size_t(id)] = {int(i), std::uint8_t(c[i][0]), std::uint8_t(c[i][1]), std::uint8_t(c[i][2])};
    m_node[std::size_t(id)] = {std::uint8_t(c[i][0]), std::uint8_t(c[i][1]), std::uint8_t(c[i][2]), int(i)};
    m_id_of[i] = id;
    ++m_block_count[block_of(c[i])];
    const int x = axis(c[i][0]), y = axis(c[i][1]), z = axis(c[i][2]);
    m_occupied[occupied_word(x, y, z)] |= occupied_bit(x, y, z);
  }
}

void PairGrid::remove(int id) {
  m_gone[std::size_t(id) >> 6] |= std::uint64_t{1} << (id & 63);
  if (m_direct_only) return;
  const std::array<int, 3> p = colour(id);
  --m_block_count[block_of(p)];
  Range& cell = m_cells[std::size_t(cell_of(p))];
  Point* const first = m_points.data() + cell.begin;
  Point* const last = m_points.data() + cell.end;
  Point* const at = std::lower_bound(first, last, m_node[std::size_t(id)].rank, [](const Point& q, int r) { return q.rank < r; });
  std::copy(at + 1, last, at);
  if (--cell.end == cell.begin) {
    const int x = axis(p[0]), y = axis(p[1]), z = axis(p[2]);
    m_occupied[occupied_word(x, y, z)] &= ~occupied_bit(x, y, z);
  }
}

PairGrid::Best PairGrid::closest_below(int id_a) const {
  const int a = m_node[std::size_t(id_a)].rank;
  const std::array<int, 3> p = colour(id_a);
  if (m_direct_only || a < kDirect) {   // few values below: look at them all
    Best best;
    int best_rank = -1;
    for (int j = 0; j < a; ++j) {
      const int id = m_id_of[std::size_t(j)];
      if (removed(id)) continue;
      const std::array<int, 3>& q = m_rank_c[std::size_t(j)];
      const int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
      if (best_rank < 0 || d < best.d) best = {d, id}, best_rank = j;   // j ascends: an equal distance keeps the lower
    }
    return best;
  }
  // The walk keeps the best by rank, with the next ranks at its distance (every value at the
  // best distance is seen: a box is passed over only when farther); ids are found at the end.
  Best best;
  std::array<int, kSpares> tied;
  int ties = 0;
  const int cr = axis(p[0]), cg = axis(p[1]), cb = axis(p[2]);
  const auto visit = [&](int r, int g, int b) {
    if (!occupied(r, g, b)) return;
    const Range& cell = m_cells[std::size_t((r * kAxis + g) * kAxis + b)];
    for (const Point* q = m_points.data() + cell.begin, *last = m_points.data() + cell.end; q != last; ++q) {
      if (q->rank >= a) break;
      const int d = std::abs(p[0] - q->r) + std::abs(p[1] - q->g) + std::abs(p[2] - q->b);
      if (best.j < 0 || d < best.d) {
        best = {d, q->rank};
        ties = 0;
      } else if (d == best.d) {
        int v = q->rank;
        if (v < best.j) std::swap(v, best.j);
        if (ties == kSpares && tied[kSpares - 1] < v) continue;
        int k = std::min(ties, kSpares - 1);   // full: the highest gives way
        for (; k > 0 && tied[std::size_t(k - 1)] > v; --k) tied[std::size_t(k)] = tied[std::size_t(k - 1)];
        tied[std::size_t(k)] = v;
        ties = std::min(ties + 1, kSpares);
      }
    }
  };
  // Smallest distance from p to any colour of a box of side `side` starting at (r, g, b) * side.
  const auto bound = [&](int r, int g, int b, int side) {
    return one_distance(p[0], r, side) + one_distance(p[1], g, side) + one_distance(p[2], b, side);
  };
  const auto worth = [&](int lower) { return best.j < 0 || lower <= best.d; };
  // The cell itself and its neighbours first: in a dense region that settles it.
  for (int r = std::max(cr - 1, 0); r <= std::min(cr + 1, kAxis - 1); ++r)
    for (int g = std::max(cg - 1, 0); g <= std::min(cg + 1, kAxis - 1); ++g)
      for (int b = std::max(cb - 1, 0); b <= std::min(cb + 1, kAxis - 1); ++b) visit(r, g, b);
  // Then blocks of cells ring by ring, skipping empty blocks and any box farther than the best.
  const int br = cr / kBlock, bg = cg / kBlock, bb = cb / kBlock;
  const int block_side = kSide * kBlock;
  for (int ring = 0; ring < kBlocks; ++ring) {
    // Blocks of this ring lie outside the cube of the rings before it: at least one step past
    // its nearest face that is inside the colour cube.
    if (ring > 0 && best.j >= 0) {
      int outside = 1 << 20;
      const int centre[3] = {br, bg, bb};
      for (int k = 0; k < 3; ++k) {
        const int lo = (centre[k] - ring + 1) * block_side, hi = (centre[k] + ring) * block_side - 1;
        if (lo > 0) outside = std::min(outside, p[k] - lo + 1);
        if (hi < 255) outside = std::min(outside, hi - p[k] + 1);
      }
      if (best.d < outside) break;
    }
    for (int r = std::max(br - ring, 0); r <= std::min(br + ring, kBlocks - 1); ++r)
      for (int g = std::max(bg - ring, 0); g <= std::min(bg + ring, kBlocks - 1); ++g)
        for (int b = std::max(bb - ring, 0); b <= std::min(bb + ring, kBlocks - 1); ++b) {
          if (std::max({std::abs(r - br), std::abs(g - bg), std::abs(b - bb)}) != ring) continue;
          if (m_block_count[std::size_t((r * kBlocks + g) * kBlocks + b)] == 0) continue;
          if (!worth(bound(r, g, b, kSide * kBlock))) continue;
          // The block's bricks of 4 x 4 x 4 cells that have values, nearest first, and in each
          // only its cells that have values.
          // Eight at most, each put in its place as it comes: std::sort here made GCC warn of
          // reads past the array in a branch it cannot rule out.
          std::array<std::pair<int, int>, 8> bricks;   // (smallest distance, brick)
          int count = 0;
          for (int k = 0; k < 8; ++k) {
            const int x = 2 * r + (k & 1), y = 2 * g + ((k >> 1) & 1), z = 2 * b + (k >> 2);
            if (m_occupied[std::size_t(x | (y << 4) | (z << 8))] == 0) continue;
            const std::pair<int, int> brick = {bound(x, y, z, kSide * 4), x | (y << 4) | (z << 8)};
            int at = count++;
            for (; at > 0 && brick < bricks[std::size_t(at - 1)]; --at) bricks[std::size_t(at)] = bricks[std::size_t(at - 1)];
            bricks[std::size_t(at)] = brick;
          }
          for (int k = 0; k < count; ++k) {
            if (!worth(bricks[std::size_t(k)].first)) break;   // the rest are no nearer
            const int w = bricks[std::size_t(k)].second;
            const int x0 = (w & 15) * 4, y0 = ((w >> 4) & 15) * 4, z0 = (w >> 8) * 4;
            // A cell's smallest distance is the sum of its rows' along each channel.
            std::array<std::array<int, 4>, 3> along;
            const int origin[3] = {x0, y0, z0}, own[3] = {cr, cg, cb};
            std::uint64_t seen = ~std::uint64_t{0};   // the cells around the value's own, visited first
            for (int c = 0; c < 3; ++c) {
              std::uint64_t near_rows = 0;
              for (int i = 0; i < 4; ++i) {
                along[std::size_t(c)][std::size_t(i)] = one_distance(p[std::size_t(c)], origin[c] + i, kSide);
                if (std::abs(origin[c] + i - own[c]) <= 1) near_rows |= kBrickRows[std::size_t(c)][std::size_t(i)];
              }
              seen &= near_rows;
            }
            for (std::uint64_t bits = m_occupied[std::size_t(w)] & ~seen; bits != 0; bits &= bits - 1) {
              const int bit = std::countr_zero(bits);
              if (worth(along[0][std::size_t(bit & 3)] + along[1][std::size_t((bit >> 2) & 3)] + along[2][std::size_t(bit >> 4)]))
                visit(x0 + (bit & 3), y0 + ((bit >> 2) & 3), z0 + (bit >> 4));
            }
          }
        }
  }
  if (best.j >= 0) best.j = m_id_of[std::size_t(best.j)];
  for (int k = 0; k < ties; ++k) best.spare[std::size_t(k)] = m_id_of[std::size_t(tied[std::size_t(k)])];
  return best;
}

}  // namespace canvas::exclusion
