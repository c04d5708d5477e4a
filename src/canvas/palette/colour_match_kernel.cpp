// src/canvas/palette/colour_match_kernel.cpp: the colour-matching methods, colour exclusion, tone merging, compaction.
#include "canvas/palette/colour_match_kernel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace canvas {
namespace {

constexpr int red_of(std::int32_t c) { return c & 255; }
constexpr int green_of(std::int32_t c) { return (c >> 8) & 255; }
constexpr int blue_of(std::int32_t c) { return (c >> 16) & 255; }

int floor_div(int a, int n) {
  const int q = a / n;
  return (a % n != 0 && (a < 0) != (n < 0)) ? q - 1 : q;
}

// Squared distances order the same way as the distances and tie exactly when they do.
int squared_distance(const core::Palette768& pal, int e, int r, int g, int b) {
  const int dr = pal[3 * e] - r, dg = pal[3 * e + 1] - g, db = pal[3 * e + 2] - b;
  return dr * dr + dg * dg + db * db;
}

int exact_entry(const core::Palette768& pal, int r, int g, int b) {
  for (int e = 0; e < 256; ++e)
    if (pal[3 * e] == r && pal[3 * e + 1] == g && pal[3 * e + 2] == b) return e;
  return 0;
}

// Candidate entries, nearest first; every slot starts as entry 0.
struct Slots {
  int k = 1;
  std::array<int, 4> entry{};
  std::array<int, 4> d2{};
};

Slots nearest_slots(const core::Palette768& pal, int r, int g, int b, int k) {
  Slots s;
  s.k = k;
  s.d2.fill(squared_distance(pal, 0, r, g, b));
  for (int e = 1; e < 256; ++e) {
    const int d = squared_distance(pal, e, r, g, b);
    for (int i = 0; i < k; ++i) {
      if (d < s.d2[i]) {
        for (int j = k - 1; j > i; --j) {
          s.entry[j] = s.entry[j - 1];
          s.d2[j] = s.d2[j - 1];
        }
        s.entry[i] = e;
        s.d2[i] = d;
        break;
      }
    }
  }
  return s;
}

int candidates_of(int code) { return code <= kCurrentNearest ? 1 : (code - kCurrent2Abs) / 2 + 2; }

int choose_slot(const Slots& s, bool absolute, const NextIntFn& next) {
  const int k = s.k;
  std::array<double, 4> d{};
  for (int i = 0; i < k; ++i) d[i] = std::sqrt(double(s.d2[i]));
  if (absolute) {
    double total = 0;
    for (int i = 0; i < k; ++i) total += kLargestDistance - d[i];
    const int r = random_below(next, int(std::floor(total)));
    double sum = 0;
    for (int i = 0; i < k; ++i) {
      sum += kLargestDistance - d[i];
      if (r < sum) return s.entry[i];
    }
    return s.entry[k - 1];
  }
  for (int i = 0; i < k - 1; ++i) {
    double rest = 0;
    for (int j = i; j < k; ++j) rest += d[j];
    const int r = random_below(next, int(std::floor(1000 * rest)));
    if (1000 * d[i] < r) return s.entry[i];
  }
  return s.entry[k - 1];
}

// The entries that can be among the k nearest of some colour in a cell of the colour cube, so that
// a pixel compares a few entries instead of all 256. Slots start as entry 0 in every place and a
// later entry enters only when strictly nearer, so going through these entries in index order
// gives the same slots as going through all 256: an entry left out has at least k entries (entry 0
// counted k times) strictly nearer for every colour of the cell.
class CellCandidates {
public:
  CellCandidates(const core::Palette768& pal, int k) : m_pal(pal), m_k(k), m_start(kCells, -1), m_count(kCells, 0) {}

  std::span<const std::uint8_t> of(int r, int g, int b) {
    const int cell = ((r >> kShift) << (2 * kAxisBits)) | ((g >> kShift) << kAxisBits) | (b >> kShift);
    if (m_start[cell] < 0) build(cell, r >> kShift << kShift, g >> kShift << kShift, b >> kShift << kShift);
    return {m_list.data() + m_start[cell], m_count[cell]};
  }

private:
  static constexpr int kShift = 3, kAxisBits = 8 - kShift, kCells = 1 << (3 * kAxisBits), kSide = 1 << kShift;

  // Smallest and largest squared distance from v to any of lo .. lo + kSide - 1, per channel.
  static void span_distance(int v, int lo, long long& near, long long& far) {
    const int hi = lo + kSide - 1;
    const long long dn = v < lo ? lo - v : (v > hi ? v - hi : 0);
    const long long df = std::max(std::abs(v - lo), std::abs(v - hi));
    near += dn * dn;
    far += df * df;
  }

  void build(int cell, int r0, int g0, int b0) {
    std::array<long long, 256> near{}, far{};
    for (int e = 0; e < 256; ++e)
      for (int c = 0; c < 3; ++c) span_distance(m_pal[3 * e + c], c == 0 ? r0 : c == 1 ? g0 : b0, near[e], far[e]);
    // The k-th smallest farthest distance, entry 0 counted k times.
    std::array<long long, 4> best;
    best.fill(far[0]);
    for (int e = 1; e < 256; ++e)
      if (far[e] < best[m_k - 1]) {
        int i = m_k - 1;
        for (; i > 0 && far[e] < best[i - 1]; --i) best[i] = best[i - 1];
        best[i] = far[e];
      }
    const long long bound = best[m_k - 1];
    m_start[cell] = int(m_list.size());
    for (int e = 1; e < 256; ++e)
      if (near[e] <= bound) m_list.push_back(std::uint8_t(e));
    m_count[cell] = std::uint16_t(m_list.size() - std::size_t(m_start[cell]));
  }

  const core::Palette768& m_pal;
  int m_k;
  std::vector<int> m_start;
  std::vector<std::uint16_t> m_count;
  std::vector<std::uint8_t> m_list;
};

// The first entry of each palette colour, for exact matching.
class ExactEntries {
public:
  explicit ExactEntries(const core::Palette768& pal) {
    m_keys.fill(-1);
    for (int e = 255; e >= 0; --e) {
      const int r = pal[3 * e], g = pal[3 * e + 1], b = pal[3 * e + 2];
      if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) continue;   // equals no pixel colour
      const std::int32_t key = r | (g << 8) | (b << 16);
      std::uint32_t h = slot(key);
      while (m_keys[h] != -1 && m_keys[h] != key) h = (h + 1) & (kSize - 1);
      m_keys[h] = key;
      m_entry[h] = e;   // going down, the lowest entry of a colour is written last
    }
  }
  int find(std::int32_t colour) const {
    colour &= 0xFFFFFF;   // channels are the low three bytes
    for (std::uint32_t h = slot(colour); m_keys[h] != -1; h = (h + 1) & (kSize - 1))
      if (m_keys[h] == colour) return m_entry[h];
    return 0;
  }

private:
  static constexpr int kBits = 10, kSize = 1 << kBits;   // at most 256 keys: never full
  static std::uint32_t slot(std::int32_t c) { return (std::uint32_t(c) * 2654435761u) >> (32 - kBits); }
  std::array<std::int32_t, kSize> m_keys;
  std::array<int, kSize> m_entry{};
};

// The candidates of one colour through the cell lists (same slots as nearest_slots).
Slots cell_slots(const core::Palette768& pal, CellCandidates& cells, int r, int g, int b, int k) {
  Slots s;
  s.k = k;
  s.d2.fill(squared_distance(pal, 0, r, g, b));
  for (const std::uint8_t e : cells.of(r, g, b)) {
    const int d = squared_distance(pal, e, r, g, b);
    if (d >= s.d2[k - 1]) continue;
    int i = k - 1;
    for (; i > 0 && d < s.d2[i - 1]; --i) {
      s.entry[i] = s.entry[i - 1];
      s.d2[i] = s.d2[i - 1];
    }
    s.entry[i] = e;
    s.d2[i] = d;
  }
  return s;
}

int pick(const Slots& s, int code, const NextIntFn& next) {
  if (s.k == 1) return s.entry[0];
  return choose_slot(s, (code - kCurrent2Abs) % 2 == 0, next);
}

void report_row(const MatchHooks& hooks, int y, int height) {
  if (hooks.rows) hooks.rows(y, height);
}

void current_palette_pass(int code, std::span<const std::int32_t> colours, int width, int height,
                          const core::Palette768& pal, std::span<std::uint8_t> index, const NextIntFn& next,
                          const MatchHooks& hooks) {
  if (code == kCurrentExact) {
    const ExactEntries exact(pal);
    for (int y = 0; y < height; ++y) {
      const std::size_t row = std::size_t(y) * width;
      for (int x = 0; x < width; ++x) index[row + x] = std::uint8_t(exact.find(colours[row + x]));
      report_row(hooks, y, height);
    }
    return;
  }
  const int k = candidates_of(code);
  CellCandidates cells(pal, k);
  // Neighbouring pixels often share a colour; the slots do not depend on the random draws.
  std::int32_t last = 0;
  Slots slots = cell_slots(pal, cells, 0, 0, 0, k);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = std::size_t(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::int32_t c = colours[row + x];
      if (c != last) {
        slots = cell_slots(pal, cells, red_of(c), green_of(c), blue_of(c), k);
        last = c;
      }
      index[row + x] = std::uint8_t(pick(slots, code, next));
    }
    report_row(hooks, y, height);
  }
}

void uni_pass(int code, int uni_size, std::span<const std::int32_t> colours, int width, int height,
              core::Palette768& pal, std::span<std::uint8_t> index, const NextIntFn& next, const MatchHooks& hooks) {
  core::fill_uni_palette(pal, uni_size);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = std::size_t(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::int32_t c = colours[row + x];
      int i;
      if (code == kUniSimple) {
        i = core::uni_index_simple(red_of(c), green_of(c), blue_of(c), uni_size);
      } else {
        std::array<int, 3> draws{};
        for (int& d : draws) d = next();
        i = core::uni_index_super(red_of(c), green_of(c), blue_of(c), uni_size, draws);
      }
      index[row + x] = std::uint8_t(i);
    }
    report_row(hooks, y, height);
  }
}

// Entries found so far in one adaptive pass, looked up by colour (entries are distinct).
class EntryTable {
public:
  EntryTable() { m_keys.fill(-1); }
  // The entry of colour, or -1 after reserving its place for add.
  int find(std::int32_t colour) {
    m_slot = (std::uint32_t(colour) * 2654435761u) >> (32 - kBits);
    while (m_keys[m_slot] != -1) {
      if (m_keys[m_slot] == colour) return m_entry[m_slot];
      m_slot = (m_slot + 1) & (kSize - 1);
    }
    return -1;
  }
  void add(std::int32_t colour, int entry) {   // right after a find that gave -1
    m_keys[m_slot] = colour;
    m_entry[m_slot] = entry;
  }

private:
  static constexpr int kBits = 10, kSize = 1 << kBits;   // at most 256 keys: never full
  std::array<std::int32_t, kSize> m_keys;
  std::array<int, kSize> m_entry{};
  std::uint32_t m_slot = 0;
};

std::array<int, 256> hyper_levels(double s) {
  std::array<int, 256> q{};
  const double h = std::floor(s / 2);
  for (int v = 0; v < 256; ++v) q[v] = std::clamp(int(std::floor((std::floor((v - h) / s) + 1) * s)), 0, 255);
  return q;
}

HyperPass hyper_pass(double s, std::span<const std::int32_t> colours, int width, int height, core::Palette768& pal,
                     std::span<std::uint8_t> index, const MatchHooks& hooks) {
  const std::array<int, 256> q = hyper_levels(s);
  EntryTable table;
  int count = 0;
  bool overflow = false;
  for (int y = 0; y < height && !overflow; ++y) {
    const std::size_t row = std::size_t(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::int32_t c = colours[row + x];
      const int r = q[red_of(c)], g = q[green_of(c)], b = q[blue_of(c)];
      const std::int32_t key = r | (g << 8) | (b << 16);
      int e = table.find(key);
      if (e < 0) {
        if (count == 256) {   // the test comes before any write: a 257th entry never happens
          overflow = true;
          break;
        }
        e = count++;
        table.add(key, e);
        pal[3 * e] = r;
        pal[3 * e + 1] = g;
        pal[3 * e + 2] = b;
      }
      index[row + x] = std::uint8_t(e);
    }
    if (y % 100 == 0 || y == height - 1) report_row(hooks, y, height);
  }
  return {s, overflow, count};
}

void hyper_search(int code, std::span<const std::int32_t> colours, int width, int height, core::Palette768& pal,
                  std::span<std::uint8_t> index, const MatchHooks& hooks) {
  double s = 1.0, s0 = 1.0, a = 8.0;
  int count = 0;
  while (s < 300) {
    const HyperPass p = hyper_pass(s, colours, width, height, pal, index, hooks);
    count = p.colours;
    if (hooks.hyper) hooks.hyper(p);
    if (!p.overflow) {
      if (s == 1.0 || (code == kHyperSimple && count > 249) || (code == kHyperSuper && count == 256) ||
          a < 1.0 / 2048)
        break;
      a /= 2;
      s = s0 + a;
    } else {
      s0 = s;
      s += a;
    }
  }
  for (int i = 3 * count; i < 768; ++i) pal[i] = 0;
}

// Distinct 32-bit keys to small numbers, in one open-addressing table (linear probing, grown at
// half full): the census and the final mapping look up every pixel through it.
class KeyTable {
public:
  explicit KeyTable(std::size_t expected = 0) { rehash(std::bit_ceil(std::max<std::size_t>(64, 2 * expected))); }

  // The number of key, or -1.
  int find(std::int32_t key) const {
    for (std::size_t h = slot(key);; h = (h + 1) & m_mask) {
      if (m_value[h] == 0) return -1;
      if (m_key[h] == key) return int(m_value[h] - 1);
    }
  }
  // Adds key with number value (0 or more); the key must not be there yet.
  void add(std::int32_t key, int value) {
    if (2 * (m_count + 1) > m_key.size()) rehash(2 * m_key.size());
    place(key, std::uint32_t(value) + 1);
    ++m_count;
  }

private:
  std::size_t slot(std::int32_t key) const {
    return std::size_t((std::uint64_t(std::uint32_t(key)) * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  void place(std::int32_t key, std::uint32_t value) {
    std::size_t h = slot(key);
    while (m_value[h] != 0) h = (h + 1) & m_mask;
    m_key[h] = key;
    m_value[h] = value;
  }
  void rehash(std::size_t size) {
    std::vector<std::int32_t> keys(size);
    std::vector<std::uint32_t> values(size, 0);
    keys.swap(m_key);
    values.swap(m_value);
    m_mask = size - 1;
    m_shift = 64 - std::countr_zero(size);
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (values[k] != 0) place(keys[k], values[k]);
  }

  std::vector<std::int32_t> m_key;
  std::vector<std::uint32_t> m_value;   // number + 1; 0: an empty slot
  std::size_t m_mask = 0, m_count = 0;
  int m_shift = 0;
};

// Every step (r, g, b) of each sum of channel differences 1..kNearest, by that sum.
constexpr int kNearest = 4;
constexpr int near_steps_of(int d) { return 4 * d * d + 2; }
constexpr int kNearSteps = near_steps_of(1) + near_steps_of(2) + near_steps_of(3) + near_steps_of(4);
struct NearStep {
  std::int8_t r, g, b;
};
constexpr std::array<NearStep, kNearSteps> kNearStepList = [] {
  std::array<NearStep, kNearSteps> list{};
  int n = 0;
  for (int d = 1; d <= kNearest; ++d)
    for (int r = -d; r <= d; ++r)
      for (int g = -(d - std::abs(r)); g <= d - std::abs(r); ++g) {
        const int rest = d - std::abs(r) - std::abs(g);
        list[n++] = {std::int8_t(r), std::int8_t(g), std::int8_t(rest)};
        if (rest != 0) list[n++] = {std::int8_t(r), std::int8_t(g), std::int8_t(-rest)};
      }
  return list;
}();
static_assert(kNearStepList[kNearSteps - 1].r == kNearest, "the steps fill the list, sum by sum");

// The remaining values in cells of the colour cube, to find for a value its closest remaining
// value of a lower number (sum of channel differences; the lower number on a tie) without
// looking at every pair. Each cell keeps its values in ascending order with their channels, so
// a search stops in a cell at the first value that is not lower.
class PairGrid {
public:
  struct Best {
    int d = 0;
    int j = -1;   // -1: no remaining value below
  };

  explicit PairGrid(const std::vector<std::array<int, 3>>& c) : m_c(c), m_removed(c.size()) {
    for (const auto& p : c)
      for (const int v : p) m_direct_only = m_direct_only || v < 0 || v > 255;   // the cell bounds need 0..255
    // The near search names a value by its colour: only when no two values share one.
    if (m_direct_only) return;
    m_value_of.resize(kNearBlocks);
    for (std::size_t i = 0; i < c.size(); ++i) {
      std::int32_t& v = value_slot(c[i][0], c[i][1], c[i][2]);
      if (v >= 0) {
        m_value_of.clear();
        return;
      }
      v = std::int32_t(i);
    }
    m_present.assign(std::size_t{1} << 18, 0);
    m_near = true;
  }

  // Values go in in ascending order.
  void insert(int i) {
    m_cells[cell_of(m_c[i])].push_back({i, m_c[i][0], m_c[i][1], m_c[i][2]});
    ++m_block_count[block_of(m_c[i])];
    if (m_near) {
      const std::uint32_t key = std::uint32_t(colour_key(m_c[i]));
      m_present[key >> 6] |= std::uint64_t{1} << (key & 63);
    }
  }

  bool removed(int i) const { return m_removed[i]; }

  void remove(int i) {
    m_removed[i] = true;
    if (m_near) {
      const std::uint32_t key = std::uint32_t(colour_key(m_c[i]));
      m_present[key >> 6] &= ~(std::uint64_t{1} << (key & 63));
    }
    --m_block_count[block_of(m_c[i])];
    std::vector<Point>& cell = m_cells[cell_of(m_c[i])];
    cell.erase(std::lower_bound(cell.begin(), cell.end(), i, [](const Point& p, int v) { return p.j < v; }));
  }

  Best closest_below(int a) const {
    if (m_near) {
      const Best near = near_below(a);
      if (near.j >= 0) return near;
    }
    Best best;
    const std::array<int, 3>& p = m_c[a];
    if (m_direct_only || a < kDirect) {   // few values below: look at them all
      for (int j = 0; j < a; ++j) {
        if (m_removed[j]) continue;
        const int d = std::abs(p[0] - m_c[j][0]) + std::abs(p[1] - m_c[j][1]) + std::abs(p[2] - m_c[j][2]);
        if (best.j < 0 || d < best.d) best = {d, j};   // j ascends: an equal distance keeps the lower
      }
      return best;
    }
    const int cr = axis(p[0]), cg = axis(p[1]), cb = axis(p[2]);
    const auto visit = [&](int r, int g, int b) {
      for (const Point& q : m_cells[std::size_t((r * kAxis + g) * kAxis + b)]) {
        if (q.j >= a) break;
        const int d = std::abs(p[0] - q.r) + std::abs(p[1] - q.g) + std::abs(p[2] - q.b);
        if (best.j < 0 || d < best.d || (d == best.d && q.j < best.j)) best = {d, q.j};
      }
    };
    // Smallest distance from p to any colour of a box of side `side` starting at (r, g, b) * side.
    const auto bound = [&](int r, int g, int b, int side) {
      const auto one = [side](int v, int cell) {
        const int lo = cell * side, hi = lo + side - 1;
        return v < lo ? lo - v : v > hi ? v - hi : 0;
      };
      return one(p[0], r) + one(p[1], g) + one(p[2], b);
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
            // Only the cells of the block within the best distance along every channel.
            const int rad = best.j < 0 ? 255 : best.d;
            const int x0 = std::max(r * kBlock, axis(p[0] - rad)), x1 = std::min((r + 1) * kBlock - 1, axis(p[0] + rad));
            const int y0 = std::max(g * kBlock, axis(p[1] - rad)), y1 = std::min((g + 1) * kBlock - 1, axis(p[1] + rad));
            const int z0 = std::max(b * kBlock, axis(p[2] - rad)), z1 = std::min((b + 1) * kBlock - 1, axis(p[2] + rad));
            for (int x = x0; x <= x1; ++x)
              for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) {
                  if (std::abs(x - cr) <= 1 && std::abs(y - cg) <= 1 && std::abs(z - cb) <= 1) continue;   // seen
                  if (worth(bound(x, y, z, kSide))) visit(x, y, z);
                }
          }
    }
    return best;
  }

private:
  static std::int32_t colour_key(const std::array<int, 3>& p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
  // The value of each colour, in blocks of 16 x 16 x 16 colours made as values land in them: the
  // colours around one lie mostly in its own block, a few cache lines.
  static constexpr int kNearBlocks = 16 * 16 * 16;
  static int near_block(int r, int g, int b) { return (r >> 4) | ((g >> 4) << 4) | ((b >> 4) << 8); }
  static int near_place(int r, int g, int b) { return (r & 15) | ((g & 15) << 4) | ((b & 15) << 8); }
  std::int32_t& value_slot(int r, int g, int b) {
    std::vector<std::int32_t>& block = m_value_of[std::size_t(near_block(r, g, b))];
    if (block.empty()) block.assign(16 * 16 * 16, -1);
    return block[std::size_t(near_place(r, g, b))];
  }

  // The closest value below a when one lies within kNearest, found through the colours present:
  // in a photo most values have one there, and a few bit tests replace the walk through the cells.
  Best near_below(int a) const {
    const std::array<int, 3>& p = m_c[a];
    const bool inside = std::min({p[0], p[1], p[2]}) >= kNearest && std::max({p[0], p[1], p[2]}) <= 255 - kNearest;
    int first = 0;
    for (int d = 1; d <= kNearest; ++d) {
      const int steps = near_steps_of(d);
      int best = -1;
      for (int s = first; s < first + steps; ++s) {
        const NearStep& st = kNearStepList[std::size_t(s)];
        const int r = p[0] + st.r, g = p[1] + st.g, b = p[2] + st.b;
        if (!inside && (unsigned(r) > 255 || unsigned(g) > 255 || unsigned(b) > 255)) continue;
        const std::uint32_t key = std::uint32_t(r | (g << 8) | (b << 16));
        if (!(m_present[key >> 6] >> (key & 63) & 1)) continue;
        const int j = m_value_of[std::size_t(near_block(r, g, b))][std::size_t(near_place(r, g, b))];
        if (j < a && (best < 0 || j < best)) best = j;
      }
      if (best >= 0) return {d, best};
      first += steps;
    }
    return {};
  }

  // Cells of 4 levels a channel, in blocks of 8 x 8 x 8 cells.
  static constexpr int kShift = 2, kSide = 1 << kShift, kAxis = 256 >> kShift, kDirect = 4096;
  static constexpr int kBlock = 8, kBlocks = kAxis / kBlock;
  static int axis(int v) { return std::clamp(v, 0, 255) >> kShift; }
  static int cell_of(const std::array<int, 3>& p) { return (axis(p[0]) * kAxis + axis(p[1])) * kAxis + axis(p[2]); }
  static int block_of(const std::array<int, 3>& p) {
    return ((axis(p[0]) / kBlock) * kBlocks + axis(p[1]) / kBlock) * kBlocks + axis(p[2]) / kBlock;
  }

  struct Point {
    int j;
    int r, g, b;
  };
  const std::vector<std::array<int, 3>>& m_c;
  std::vector<char> m_removed;
  std::vector<std::vector<Point>> m_cells = std::vector<std::vector<Point>>(std::size_t(kAxis) * kAxis * kAxis);
  std::vector<int> m_block_count = std::vector<int>(std::size_t(kBlocks) * kBlocks * kBlocks, 0);
  bool m_direct_only = false;
  bool m_near = false;                  // values have distinct colours 0..255: the near search runs
  std::vector<std::vector<std::int32_t>> m_value_of;   // colour -> value, -1 for none
  std::vector<std::uint64_t> m_present;   // a bit for each colour of a value in the grid
};

// The values that have a partner, by the distance to it: the pair to merge is the lowest value
// at the smallest distance. Each distance holds its values as a two-level bit set (made when the
// distance first occurs), so the lowest one is found by scanning a few words.
class PairQueue {
public:
  PairQueue(int n, int largest_distance) : m_n(n), m_buckets(std::size_t(largest_distance) + 1) {}

  void add(int i, int d) {
    Bucket& b = m_buckets[d];
    if (b.words.empty()) {
      b.words.assign((std::size_t(m_n) + 63) / 64, 0);
      b.summary.assign((b.words.size() + 63) / 64, 0);
    }
    b.words[i >> 6] |= std::uint64_t{1} << (i & 63);
    b.summary[i >> 12] |= std::uint64_t{1} << ((i >> 6) & 63);
    ++b.count;
    m_lowest = std::min(m_lowest, d);
  }

  void drop(int i, int d) {
    Bucket& b = m_buckets[d];
    std::uint64_t& w = b.words[i >> 6];
    w &= ~(std::uint64_t{1} << (i & 63));
    if (w == 0) b.summary[i >> 12] &= ~(std::uint64_t{1} << ((i >> 6) & 63));
    --b.count;
  }

  // The smallest distance that has values, and its lowest value; the queue must not be empty.
  std::pair<int, int> top() {
    while (m_buckets[m_lowest].count == 0) ++m_lowest;
    const Bucket& b = m_buckets[m_lowest];
    std::size_t s = 0;
    while (b.summary[s] == 0) ++s;
    const std::size_t word = s * 64 + std::size_t(std::countr_zero(b.summary[s]));
    return {m_lowest, int(word * 64 + std::size_t(std::countr_zero(b.words[word])))};
  }

private:
  struct Bucket {
    std::vector<std::uint64_t> words, summary;
    int count = 0;
  };
  int m_n;
  std::vector<Bucket> m_buckets;
  int m_lowest = 0;
};

}  // namespace

int random_below(const NextIntFn& next, int n) {
  if (n <= 0) return 0;
  return int(std::uint32_t(next()) % std::uint32_t(n));
}

double colour_distance(int r1, int g1, int b1, int r2, int g2, int b2) {
  const double dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

int current_palette_entry(const core::Palette768& pal, int r, int g, int b, int code, const NextIntFn& next) {
  if (code == kCurrentExact) return exact_entry(pal, r, g, b);
  return pick(nearest_slots(pal, r, g, b, candidates_of(code)), code, next);
}

void match_picture(int code, int uni_size, std::span<const std::int32_t> colours, int width, int height,
                   core::Palette768& pal, std::span<std::uint8_t> index, std::span<std::int32_t> rendered,
                   const NextIntFn& next, const MatchHooks& hooks) {
  if (code == kUniSimple || code == kUniSuper) {
    uni_pass(code, uni_size, colours, width, height, pal, index, next, hooks);
  } else if (code == kHyperSimple || code == kHyperSuper) {
    hyper_search(code, colours, width, height, pal, index, hooks);
    // The last pass only re-renders, with the same progress display.
    for (int y = 0; y < height; ++y) {
      const std::size_t row = std::size_t(y) * width;
      render_indexes(pal, index.subspan(row, width), rendered.subspan(row, width));
      report_row(hooks, y, height);
    }
    return;
  } else {
    current_palette_pass(code, colours, width, height, pal, index, next, hooks);
  }
  render_indexes(pal, index, rendered);
}

void render_indexes(const core::Palette768& pal, std::span<const std::uint8_t> index, std::span<std::int32_t> colours) {
  std::array<std::int32_t, 256> lut{};
  for (int i = 0; i < 256; ++i) lut[i] = core::palette_colour(pal, i);
  for (std::size_t k = 0; k < index.size(); ++k) colours[k] = lut[index[k]];
}

ColourCensus take_census(std::span<const std::int32_t> plane, const ValueRgb& rgb, const ProgressFn& progress) {
  ColourCensus census;
  KeyTable number;
  // Each value's channels over the pixel count, made once: the mean adds them pixel by pixel in
  // the picture's order, so its sum is the same to the last bit as dividing at every pixel.
  std::vector<std::array<double, 3>> share;
  const double n = double(plane.size());
  const int total = int(plane.size());
  std::int32_t last = 0;
  int last_number = -1;
  for (std::size_t k = 0; k < plane.size(); ++k) {
    if (k % 128 == 0 && progress) progress(int(k), total);
    const std::int32_t v = plane[k];
    if (v != last || last_number < 0) {
      last = v;
      last_number = number.find(v);
      if (last_number < 0) {
        last_number = int(census.values.size());
        number.add(v, last_number);
        census.values.push_back(v);
        const std::array<int, 3> ch = rgb(v);
        share.push_back({ch[0] / n, ch[1] / n, ch[2] / n});
      }
    }
    const std::array<double, 3>& sh = share[std::size_t(last_number)];
    for (int c = 0; c < 3; ++c) census.mean[c] += sh[c];
  }
  return census;
}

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
  std::vector<std::array<int, 3>> c(n);
  for (int i = 0; i < n; ++i) c[i] = rgb(census.values[i]);
  PairGrid grid(c);

  // Each value's closest remaining value below it; the closest pair overall (the first strictly
  // closest in the order i, then j below i) is the smallest (d, i) among them. A removal changes
  // only the values whose partner it took.
  int largest = 0;
  for (int k = 0; k < 3; ++k) {
    const auto [lo, hi] = std::minmax_element(c.begin(), c.end(), [k](const auto& x, const auto& y) { return x[k] < y[k]; });
    largest += (*hi)[k] - (*lo)[k];
  }
  PairQueue queue(n, largest);
  std::vector<int> partner(n, -1), partner_d(n, 0);
  // The values that took each value as partner, as lists through one pool (entries may be stale:
  // a value that has since found another partner is still listed).
  std::vector<int> chosen_by(n, -1);
  std::vector<std::pair<int, int>> links;   // (value, next link or -1)
  links.reserve(std::size_t(n) * 2);
  const auto find_partner = [&](int i) {
    if (partner[i] >= 0) queue.drop(i, partner_d[i]);
    const PairGrid::Best b = grid.closest_below(i);
    partner[i] = b.j;
    partner_d[i] = b.d;
    if (b.j < 0) return;
    links.emplace_back(i, chosen_by[b.j]);
    chosen_by[b.j] = int(links.size()) - 1;
    queue.add(i, b.d);
  };

  if (hooks.step_begins) hooks.step_begins(1, cnt);
  // Values enter the grid in ascending order, so each search sees only the values below it.
  grid.insert(0);
  for (int i = 1; i < n; ++i) {
    if (i % 128 == 0 && hooks.pair_search) hooks.pair_search(i, n);
    find_partner(i);
    grid.insert(i);
  }

  const auto from_mean = [&](int i) {
    return int(std::floor(std::abs(c[i][0] - census.mean[0]) + std::abs(c[i][1] - census.mean[1]) +
                          std::abs(c[i][2] - census.mean[2])));
  };
  std::vector<int> merged_into(n, -1);
  int remaining = n;
  for (int t = 1; t <= cnt && remaining >= 2; ++t) {
    if (t > 1 && hooks.step_begins) hooks.step_begins(t, cnt);
    const int i = queue.top().second, j = partner[i];
    const int gone = from_mean(j) >= from_mean(i) ? j : i;
    const int kept = gone == j ? i : j;
    if (partner[gone] >= 0) queue.drop(gone, partner_d[gone]);
    partner[gone] = -1;
    merged_into[gone] = kept;
    grid.remove(gone);
    --remaining;
    // Each search is on the grid as it is now, whatever the order: the list is walked as it stands.
    int link = chosen_by[gone];
    chosen_by[gone] = -1;
    while (link >= 0) {
      const auto [v, next] = links[std::size_t(link)];
      if (!grid.removed(v) && partner[v] == gone) find_partner(v);
      link = next;
    }
  }

  // Every merged value ends as the value its chain of merges leads to; one pass over the picture.
  std::vector<std::int32_t> final_values;
  KeyTable final_value(std::size_t(n - remaining));
  for (int i = 0; i < n; ++i) {
    if (merged_into[i] < 0) continue;
    int k = merged_into[i];
    while (merged_into[k] >= 0) k = merged_into[k];
    final_value.add(census.values[i], int(final_values.size()));
    final_values.push_back(census.values[k]);
  }
  if (final_values.empty()) return;
  const auto final_of = [&](std::int32_t v) {
    const int f = final_value.find(v);
    return f < 0 ? v : final_values[std::size_t(f)];
  };
  std::int32_t last_in = census.values[0], last_out = final_of(last_in);
  for (std::int32_t& v : plane) {
    if (v != last_in) {
      last_in = v;
      last_out = final_of(v);
    }
    v = last_out;
  }
}

int merge_tone(int v, int n) { return std::clamp(n + n * floor_div(v - n / 2, n), 0, 255); }

std::array<std::uint8_t, 256> compact_palette(core::Palette768& pal, const std::array<bool, 256>& used) {
  const core::Palette768 old = pal;
  pal.fill(0);
  std::array<std::uint8_t, 256> map{};
  int next = 0;
  for (int i = 0; i < 256; ++i) {
    if (!used[i]) continue;
    map[i] = std::uint8_t(next);
    for (int k = 0; k < 3; ++k) pal[3 * next + k] = old[3 * i + k];
    ++next;
  }
  return map;
}

}  // namespace canvas
