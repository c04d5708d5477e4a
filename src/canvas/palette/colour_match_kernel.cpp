// src/canvas/palette/colour_match_kernel.cpp: the colour-matching methods, a true-colour picture into palette indexes.
#include "canvas/palette/colour_match_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace canvas {
namespace {

constexpr int red_of(std::int32_t c) { return c & 255; }
constexpr int green_of(std::int32_t c) { return (c >> 8) & 255; }
constexpr int blue_of(std::int32_t c) { return (c >> 16) & 255; }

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

}  // namespace canvas
