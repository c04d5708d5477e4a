// src/canvas/palette/colour_match_kernel.cpp: the colour-matching methods, colour exclusion, tone merging, compaction.
#include "canvas/palette/colour_match_kernel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/base/plane_memory.h"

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

// Keys of 24 bits (colours, palette indexes) to entries, in blocks of 4 x 4 x 4 of the colour cube
// made as keys land in them: neighbouring pixels have near colours, so their lookups share a few
// cache lines where a hash would scatter them over a table.
template <class Entry>
class CubeTable {
public:
  // For at most keys keys: room for every block they can land in, taken up (and faulted in)
  // only as blocks are made, so the pool never moves.
  explicit CubeTable(std::size_t keys) { m_pool.reserve(std::min<std::size_t>(keys, m_block.size()) * kPlaces); }

  static bool fits(std::int32_t key) { return (std::uint32_t(key) >> 24) == 0; }

  // The entry of key (fits), or nullptr.
  const Entry* find(std::int32_t key) const {
    const std::int32_t b = m_block[block_of(key)];
    if (b < 0) return nullptr;
    const Entry& e = m_pool[std::size_t(b) + place_of(key)];
    return e.set() ? &e : nullptr;
  }
  // The entry of a key known to be there.
  const Entry& at(std::int32_t key) const { return at(block_of(key), place_of(key)); }
  // The same by the key's block (its channels' upper six bits: red, green, blue from the lowest)
  // and its place in the block (the lower two: red, green, blue from the lowest).
  const Entry& at(std::size_t block, std::size_t place) const { return m_pool[std::size_t(m_block[block]) + place]; }
  // The slot of key (fits), made empty if it was not there.
  Entry& slot(std::int32_t key) {
    std::int32_t& b = m_block[block_of(key)];
    if (b < 0) {
      b = std::int32_t(m_pool.size());
      m_pool.resize(m_pool.size() + kPlaces);
    }
    return m_pool[std::size_t(b) + place_of(key)];
  }

private:
  static constexpr std::size_t kPlaces = 4 * 4 * 4;
  static std::size_t block_of(std::int32_t k) {
    return std::size_t(((k >> 2) & 63) | ((k >> 4) & (63 << 6)) | ((k >> 6) & (63 << 12)));
  }
  static std::size_t place_of(std::int32_t k) { return std::size_t((k & 3) | ((k >> 6) & (3 << 2)) | ((k >> 12) & (3 << 4))); }

  std::vector<std::int32_t> m_block = std::vector<std::int32_t>(64 * 64 * 64, -1);   // start in the pool, -1: none
  platform::LargeVector<Entry> m_pool;
};

// Every step (r, g, b) of each sum of channel differences 1..kNearest, by that sum.
constexpr int kNearest = 10;
constexpr int near_steps_of(int d) { return 4 * d * d + 2; }
constexpr int near_steps_below(int d) { return d <= 1 ? 0 : near_steps_below(d - 1) + near_steps_of(d - 1); }
constexpr int kNearSteps = near_steps_below(kNearest + 1);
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

// The same steps as bits of the words of 4 x 4 x 4 colours they land in, for each place of the
// colour in its word: a search tests a word's colours at one distance in one go.
struct NearWord {
  std::int8_t r, g, b;   // the word's offset from the colour's word, per channel
  std::uint64_t bits;    // its colours at the distance
};
class NearWords {
public:
  // A place's distances one after another: a search reads on through one stretch of the table.
  NearWords() {
    for (int place = 0; place < 64; ++place) {
      const int o[3] = {place & 3, (place >> 2) & 3, place >> 4};
      for (int d = 1; d <= kNearest; ++d) {
        const int s = near_steps_below(d), steps = near_steps_of(d);
        m_first[std::size_t(place)][std::size_t(d)] = int(m_words.size());
        for (int k = s; k < s + steps; ++k) {
          const NearStep& st = kNearStepList[std::size_t(k)];
          const int x[3] = {o[0] + st.r, o[1] + st.g, o[2] + st.b};
          NearWord w{std::int8_t(x[0] >> 2), std::int8_t(x[1] >> 2), std::int8_t(x[2] >> 2), 0};   // arithmetic shifts floor
          const std::uint64_t bit = std::uint64_t{1} << ((x[0] & 3) | ((x[1] & 3) << 2) | ((x[2] & 3) << 4));
          auto at = std::find_if(m_words.begin() + m_first[std::size_t(place)][std::size_t(d)], m_words.end(),
                                 [&](const NearWord& q) { return q.r == w.r && q.g == w.g && q.b == w.b; });
          if (at == m_words.end()) at = m_words.insert(at, w);
          at->bits |= bit;
        }
        m_last[std::size_t(place)][std::size_t(d)] = int(m_words.size());
      }
    }
  }
  // The words of the colours at distance d from a colour at `place` in its word.
  std::span<const NearWord> of(int place, int d) const {
    return {m_words.data() + m_first[std::size_t(place)][std::size_t(d)],
            std::size_t(m_last[std::size_t(place)][std::size_t(d)] - m_first[std::size_t(place)][std::size_t(d)])};
  }

private:
  std::vector<NearWord> m_words;
  std::array<std::array<int, kNearest + 1>, 64> m_first{}, m_last{};
};
const NearWords& near_words() {
  static const NearWords words;
  return words;
}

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

  // c: the colour of each rank.
  explicit PairGrid(const platform::LargeVector<std::array<int, 3>>& c) : m_rank_c(c) {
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

  void remove(int id) {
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

  // The closest remaining value below id a.
  Best closest_below(int id_a) const {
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
            std::array<std::pair<int, int>, 8> bricks;   // (smallest distance, brick)
            int count = 0;
            for (int k = 0; k < 8; ++k) {
              const int x = 2 * r + (k & 1), y = 2 * g + ((k >> 1) & 1), z = 2 * b + (k >> 2);
              if (m_occupied[std::size_t(x | (y << 4) | (z << 8))] == 0) continue;
              bricks[std::size_t(count++)] = {bound(x, y, z, kSide * 4), x | (y << 4) | (z << 8)};
            }
            std::sort(bricks.begin(), bricks.begin() + count);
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
    b.first = std::min(b.first, std::size_t(i >> 12));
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
    Bucket& b = m_buckets[m_lowest];
    std::size_t& s = b.first;
    while (b.summary[s] == 0) ++s;
    const std::size_t word = s * 64 + std::size_t(std::countr_zero(b.summary[s]));
    return {m_lowest, int(word * 64 + std::size_t(std::countr_zero(b.words[word])))};
  }

  // Up to `most` values of distance d after value `after` in ascending order, looking through a
  // few words only; their count.
  int peek(int d, int after, int* out, int most) const {
    const Bucket& b = m_buckets[std::size_t(d)];
    int found = 0;
    std::size_t word = std::size_t(after + 1) >> 6;
    if (word >= b.words.size()) return 0;
    std::uint64_t bits = b.words[word] & (~std::uint64_t{0} << ((after + 1) & 63));
    for (int looked = 0; found < most && looked < 4;) {
      for (; bits != 0 && found < most; bits &= bits - 1) out[found++] = int(word * 64 + std::size_t(std::countr_zero(bits)));
      if (++word >= b.words.size()) break;
      bits = b.words[word];
      looked += bits == 0;
    }
    return found;
  }

private:
  struct Bucket {
    std::vector<std::uint64_t> words, summary;
    std::size_t first = 0;   // no summary word before it has bits
    int count = 0;
  };
  int m_n;
  std::vector<Bucket> m_buckets;
  int m_lowest = 0;
};


// The value that goes of a pair: the one farther from the mean, the lower-ranked one (j) on a tie.
// off[c][v] = |v - mean c|, so that the sum is the one of the definition to the last bit.
using MeanOffsets = std::array<std::array<double, 256>, 3>;
MeanOffsets mean_offsets(const std::array<double, 3>& mean) {
  MeanOffsets off{};
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) off[std::size_t(c)][std::size_t(v)] = std::abs(v - mean[std::size_t(c)]);
  return off;
}

// Every pair at distance 1, then every pair at distance 2, and so on up to kNearest, each
// distance's pairs in the order of the full scan (i, then j below i) and merged when both values
// are still there. Values only go and their colours stay, so the pair the full scan finds at a step
// is the first pair in this order whose two values are both still there: the same merges, found a
// distance at a time from the colours present around each value (most merges of a photo lie
// within a few levels) instead of one search after each merge. Needs distinct colours of 0..255.
class NearSweep {
public:
  // c: the colour of each rank.
  NearSweep(const platform::LargeVector<std::array<int, 3>>& c, const std::array<double, 3>& mean)
      : m_rank_of(c.size()), m_off(mean_offsets(mean)) {
    const std::size_t n = c.size();
    for (const auto& p : c)
      for (const int v : p)
        if (v < 0 || v > 255) return;
    // The values by their colours' words, so that a sweep reads the tables in order.
    std::vector<std::uint32_t> start(kWords + 1, 0);
    for (const auto& p : c) ++start[word_of(key_of(p)) + 1];
    for (std::size_t w = 1; w < start.size(); ++w) start[w] += start[w - 1];
    m_alive.resize(n);
    for (std::size_t rank = 0; rank < n; ++rank) {
      const std::int32_t key = key_of(c[rank]);
      m_alive[start[word_of(key)]++] = {key, int(rank)};
    }
    for (const Alive& v : m_alive) {
      RankOf& r = m_rank_of.slot(v.key);
      if (r.set()) return;   // two values of one colour: a colour does not name a value
      r.rank = v.rank;
    }
    m_present.assign(kWords, 0);
    for (const Alive& v : m_alive) m_present[word_of(v.key)] |= bit_of(v.key);
    m_gone.assign((n + 63) / 64, 0);
    m_count = int(n);
    m_usable = true;
  }

  bool usable() const { return m_usable; }
  bool gone(int rank) const { return (m_gone[std::size_t(rank) >> 6] >> (rank & 63)) & 1; }

  // Up to `most` merges, logged as (removed, kept) ranks; merge_begins() before each. progress
  // (values done, value count) every 128 values of the first distance. The count made.
  template <class Begins>
  int run(int most, platform::LargeVector<std::pair<int, int>>& merges, const Begins& merge_begins,
          const ProgressFn& progress) {
    int done = 0;
    for (int d = 1; d <= kNearest && done < most; ++d) {
      collect(d, d == 1 ? progress : ProgressFn{});
      sort_by_higher_rank();
      for (const std::uint64_t q : m_pairs) {
        const int i = int(q >> 32), j = int((q >> 1) & 0x7FFFFFFF);
        if (gone(i) || gone(j)) continue;
        const int g = (q & 1) ? j : i;
        merge_begins();
        m_gone[std::size_t(g) >> 6] |= std::uint64_t{1} << (g & 63);
        merges.emplace_back(g, g == j ? i : j);
        if (++done == most) break;
      }
      drop_gone();
    }
    m_pairs = {};
    m_sorted = {};
    return done;
  }

  // Whether each value (by rank) is its colour's key, so the table of colours can map values.
  bool keyed_by(const std::vector<std::int32_t>& values) const {
    for (std::size_t rank = 0; rank < values.size(); ++rank)
      if (!CubeTable<RankOf>::fits(values[rank]) || m_rank_of.find(values[rank]) == nullptr ||
          m_rank_of.at(values[rank]).rank != int(rank))
        return false;
    return true;
  }
  // Once the merging is done: the table of colours takes the final value of each value
  // (final(rank)), read back by final_of(value) for values that are their colours' keys.
  template <class Final>
  void set_finals(const std::vector<std::int32_t>& values, const Final& final) {
    for (const std::int32_t v : values) {
      RankOf& r = m_rank_of.slot(v);
      r.rank = final(r.rank);
    }
  }
  std::int32_t final_of(std::int32_t value) const { return m_rank_of.at(value).rank; }

private:
  static constexpr std::size_t kWords = std::size_t{1} << 18;
  struct Alive {
    std::int32_t key;   // the colour
    int rank;
  };
  struct RankOf {
    int rank = -1;   // the final value once set_finals ran
    bool set() const { return rank >= 0; }
  };
  static std::int32_t key_of(const std::array<int, 3>& p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
  // A bit for each colour present, 4 x 4 x 4 colours a word (the blocks of CubeTable).
  static std::size_t word_of(std::int32_t k) {
    return std::size_t(((k >> 2) & 63) | ((k >> 4) & (63 << 6)) | ((k >> 6) & (63 << 12)));
  }
  static std::uint64_t bit_of(std::int32_t k) { return std::uint64_t{1} << ((k & 3) | ((k >> 6) & (3 << 2)) | ((k >> 12) & (3 << 4))); }
  int from_mean(int r, int g, int b) const {
    return int(std::floor(m_off[0][std::size_t(r)] + m_off[1][std::size_t(g)] + m_off[2][std::size_t(b)]));
  }

  // Every pair at distance d of the values still there, as (higher rank i, lower rank j, whether j
  // goes), found from i; each value's pairs by ascending j.
  void collect(int d, const ProgressFn& progress) {
    m_pairs.clear();
    const NearWords& words = near_words();
    constexpr int kReach = 4 * ((kNearest + 3) / 4);
    for (std::size_t k = 0; k < m_alive.size(); ++k) {
      if (progress && k % 128 == 0 && k > 0) progress(int(k), m_count);
      const Alive& v = m_alive[k];
      const int r = v.key & 255, g = (v.key >> 8) & 255, b = (v.key >> 16) & 255;
      // When the words within reach on every side stay inside the cube, none needs its bounds checked.
      const bool inside = std::min({r, g, b}) >= kReach && std::max({r, g, b}) <= 255 - kReach;
      const int place = (r & 3) | ((g & 3) << 2) | ((b & 3) << 4);
      const int w0 = r >> 2, w1 = g >> 2, w2 = b >> 2;
      const int own = from_mean(r, g, b);
      const std::size_t first = m_pairs.size();
      for (const NearWord& nw : words.of(place, d)) {
        const int x = w0 + nw.r, y = w1 + nw.g, z = w2 + nw.b;
        if (!inside && (unsigned(x) > 63 || unsigned(y) > 63 || unsigned(z) > 63)) continue;
        const std::size_t word = std::size_t(x | (y << 6) | (z << 12));
        for (std::uint64_t bits = m_present[word] & nw.bits; bits != 0; bits &= bits - 1) {
          const int bit = std::countr_zero(bits);
          const int j = m_rank_of.at(word, std::size_t(bit)).rank;   // present: it is there
          if (j >= v.rank) continue;
          const bool j_goes = from_mean((x << 2) | (bit & 3), (y << 2) | ((bit >> 2) & 3), (z << 2) | (bit >> 4)) >= own;
          m_pairs.push_back((std::uint64_t(v.rank) << 32) | (std::uint64_t(j) << 1) | std::uint64_t(j_goes));
        }
      }
      // A few pairs each: by insertion.
      for (std::size_t a = first + 1; a < m_pairs.size(); ++a)
        for (std::size_t b2 = a; b2 > first && m_pairs[b2] < m_pairs[b2 - 1]; --b2) std::swap(m_pairs[b2], m_pairs[b2 - 1]);
    }
  }

  // The pairs by ascending i, each value's pairs kept in their order (j ascending): a stable
  // radix sort of the upper half, in one or two passes of at most 12 bits.
  void sort_by_higher_rank() {
    const int bits = std::max(1, int(std::bit_width(unsigned(m_count - 1))));
    const int passes = (bits + 11) / 12, width = (bits + passes - 1) / passes;
    m_sorted.resize(m_pairs.size());
    std::vector<std::size_t> at(std::size_t{1} << width);
    for (int pass = 0; pass < passes; ++pass) {
      const int shift = 32 + pass * width;
      const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
      std::fill(at.begin(), at.end(), 0);
      for (const std::uint64_t q : m_pairs) ++at[std::size_t((q >> shift) & mask)];
      std::size_t sum = 0;
      for (std::size_t& a : at) sum += std::exchange(a, sum);
      for (const std::uint64_t q : m_pairs) m_sorted[at[std::size_t((q >> shift) & mask)]++] = q;
      m_pairs.swap(m_sorted);
    }
  }
  // The values merged away leave the sweep and the colours present.
  void drop_gone() {
    std::size_t kept = 0;
    for (const Alive& v : m_alive) {
      if (gone(v.rank)) m_present[word_of(v.key)] &= ~bit_of(v.key);
      else m_alive[kept++] = v;
    }
    m_alive.resize(kept);
  }

  bool m_usable = false;
  int m_count = 0;
  platform::LargeVector<Alive> m_alive;   // the values still there, by their colours' words
  CubeTable<RankOf> m_rank_of;            // colour -> rank
  std::vector<std::uint64_t> m_present;   // the colours of the values still there
  std::vector<std::uint64_t> m_gone;      // a bit for each rank merged away
  MeanOffsets m_off;
  platform::LargeVector<std::uint64_t> m_pairs, m_sorted;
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
  // The mean adds each pixel's channels over the pixel count in the picture's order, so its sum
  // is the same to the last bit as dividing at every pixel. A value whose channels are its own
  // three low bytes (a colour) takes its shares from a table of the 256 quotients; any other
  // keeps its shares beside it.
  const double n = double(plane.size());
  std::array<double, 256> quotient{};
  for (int k = 0; k < 256; ++k) quotient[std::size_t(k)] = k / n;
  struct Entry {
    std::int32_t code = -1;   // number * 2, + 1 when the channels are the value's bytes
    bool set() const { return code >= 0; }
  };
  CubeTable<Entry> cube(plane.size());
  KeyTable other;
  std::vector<std::array<double, 3>> share;   // for the other values
  std::vector<int> share_of;                  // by number
  const auto add = [&](std::int32_t v) {
    const int number = int(census.values.size());
    census.values.push_back(v);
    const std::array<int, 3> ch = rgb(v);
    if (ch[0] == red_of(v) && ch[1] == green_of(v) && ch[2] == blue_of(v)) return 2 * number + 1;
    share_of.resize(census.values.size(), -1);
    share_of.back() = int(share.size());
    share.push_back({ch[0] / n, ch[1] / n, ch[2] / n});
    return 2 * number;
  };
  const int total = int(plane.size());
  std::int32_t last = 0;
  std::array<double, 3> sh{};
  bool any = false;
  for (std::size_t k = 0; k < plane.size(); ++k) {
    if (k % 128 == 0 && progress) progress(int(k), total);
    const std::int32_t v = plane[k];
    if (v != last || !any) {
      last = v;
      any = true;
      int code;
      if (CubeTable<Entry>::fits(v)) {
        Entry& e = cube.slot(v);
        if (!e.set()) e.code = add(v);
        code = e.code;
      } else {
        code = other.find(v);
        if (code < 0) {
          code = add(v);
          other.add(v, code);
        }
      }
      if (code & 1) sh = {quotient[std::size_t(red_of(v))], quotient[std::size_t(green_of(v))], quotient[std::size_t(blue_of(v))]};
      else sh = share[std::size_t(share_of[std::size_t(code >> 1)])];
    }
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

namespace {

// The merges left after the sweep (or all of them), among the values of `ranks` (ascending), each
// time through every value's closest remaining value below it; logged as (removed, kept) ranks.
template <class Begins>
void merge_by_partners(const platform::LargeVector<std::array<int, 3>>& colour_of, const std::vector<int>& ranks,
                      const std::array<double, 3>& mean, int most, platform::LargeVector<std::pair<int, int>>& merges,
                      const Begins& merge_begins, const ProgressFn& pair_search) {
  const int n = int(ranks.size());
  platform::LargeVector<std::array<int, 3>> c(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) c[std::size_t(k)] = colour_of[std::size_t(ranks[std::size_t(k)])];
  PairGrid grid(c);

  // Each value's closest remaining value below it; the closest pair overall (the first strictly
  // closest in the order i, then j below i) is the smallest (d, i) among them. A removal changes
  // only the values whose partner it took. The queue goes by rank, all else by the grid's ids.
  int largest = 0;
  for (int k = 0; k < 3; ++k) {
    const auto [lo, hi] = std::minmax_element(c.begin(), c.end(), [k](const auto& x, const auto& y) { return x[k] < y[k]; });
    largest += (*hi)[k] - (*lo)[k];
  }
  PairQueue queue(n, largest);
  struct Value {
    int partner = -1;
    int partner_d = 0;
    int chosen_by = -1;     // the first of the values that took this one as partner
    int next_chooser = -1;  // the next value that took the same partner
    int from_mean = 0;
    std::array<int, PairGrid::kSpares> spare = PairGrid::Best::none();   // see PairGrid::Best
  };
  platform::LargeVector<Value> val(static_cast<std::size_t>(n));
  for (int id = 0; id < n; ++id) {
    const std::array<int, 3>& p = grid.colour(id);
    val[std::size_t(id)].from_mean = int(std::floor(std::abs(p[0] - mean[0]) + std::abs(p[1] - mean[1]) + std::abs(p[2] - mean[2])));
  }
  // The values that took each value as partner, as a list through the values themselves: a value
  // takes a new partner only when its partner is removed and that list is walked, so it is in one
  // list at a time (a removed value may still be listed).
  const auto take = [&](int id, Value& v, int partner) {
    v.partner = partner;
    v.next_chooser = std::exchange(val[std::size_t(partner)].chosen_by, id);
    queue.add(grid.rank(id), v.partner_d);
  };
  const auto find_partner = [&](int id) {
    Value& v = val[std::size_t(id)];
    if (v.partner >= 0) {
      queue.drop(grid.rank(id), v.partner_d);
      // The next value at the same distance when one is still there.
      for (int k = 0; k < PairGrid::kSpares && v.spare[std::size_t(k)] >= 0; ++k) {
        const int s = v.spare[std::size_t(k)];
        if (grid.removed(s)) continue;
        std::copy(v.spare.begin() + k + 1, v.spare.end(), v.spare.begin());
        std::fill(v.spare.end() - k - 1, v.spare.end(), -1);
        take(id, v, s);
        return;
      }
    }
    const PairGrid::Best b = grid.closest_below(id);
    v.partner = b.j;
    v.partner_d = b.d;
    v.spare = b.spare;
    if (b.j >= 0) take(id, v, b.j);
  };

  // Each value's first partner, in the grid's order: values of near colours one after another.
  for (int id = 0; id < n; ++id) {
    if (id % 128 == 0 && id > 0 && pair_search) pair_search(id, n);
    find_partner(id);
  }

  for (int done = 0; done < most; ++done) {
    merge_begins();
    const auto [top_d, top_rank] = queue.top();
    // The merges jump about the colour cube, each waiting on memory in turn: the values next in
    // the queue have their data asked for ahead, in stages (rank -> id -> value -> partner).
    std::array<int, 12> next;
    const int seen = queue.peek(top_d, top_rank, next.data(), 12);
    const auto first_link = [&](int head) {   // the first value of a list
      if (head >= 0) __builtin_prefetch(&val[std::size_t(head)]);
    };
    if (seen > 11) __builtin_prefetch(grid.id_address(next[11]));
    if (seen > 7) {
      const int id = grid.id_of(next[7]);
      __builtin_prefetch(&val[std::size_t(id)]);
      __builtin_prefetch(grid.node_address(id));
    }
    if (seen > 4) {
      const int id = grid.id_of(next[4]);
      const Value& v = val[std::size_t(id)];
      if (v.partner >= 0) __builtin_prefetch(&val[std::size_t(v.partner)]);
      first_link(v.chosen_by);
      grid.prefetch_cell(id);
    }
    if (seen > 2) {
      const int id = grid.id_of(next[2]);
      const Value& v = val[std::size_t(id)];
      if (v.chosen_by >= 0) first_link(val[std::size_t(v.chosen_by)].next_chooser);
      if (v.partner >= 0) {
        first_link(val[std::size_t(v.partner)].chosen_by);
        __builtin_prefetch(grid.node_address(v.partner));
      }
    }
    if (seen > 0) {
      const Value& v = val[std::size_t(grid.id_of(next[0]))];
      if (v.partner >= 0) {
        const int head = val[std::size_t(v.partner)].chosen_by;
        if (head >= 0) first_link(val[std::size_t(head)].next_chooser);
        grid.prefetch_cell(v.partner);
      }
    }
    const int i = grid.id_of(top_rank), j = val[std::size_t(i)].partner;
    const int gone = val[std::size_t(j)].from_mean >= val[std::size_t(i)].from_mean ? j : i;
    const int kept = gone == j ? i : j;
    Value& g = val[std::size_t(gone)];
    if (g.partner >= 0) queue.drop(grid.rank(gone), g.partner_d);
    g.partner = -1;
    merges.emplace_back(ranks[std::size_t(grid.rank(gone))], ranks[std::size_t(grid.rank(kept))]);
    grid.remove(gone);
    // Each search is on the grid as it is now, whatever the order: the list is walked as it stands
    // (a value's next is read before its search puts it in another list).
    for (int v = std::exchange(g.chosen_by, -1); v >= 0;) {
      Value& w = val[std::size_t(v)];
      const int after = w.next_chooser;
      if (!grid.removed(v) && w.partner == gone) find_partner(v);
      v = after;
    }
  }
}

}  // namespace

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
  const auto merge_begins = [&] {
    if (!merges.empty() && hooks.step_begins) hooks.step_begins(int(merges.size()) + 1, cnt);
  };
  NearSweep sweep(c, census.mean);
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
  if (done < most) merge_by_partners(c, ranks, census.mean, most - done, merges, merge_begins, hooks.pair_search);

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
    sweep.set_finals(census.values, [&](int rank) { return census.values[std::size_t(final_rank[std::size_t(rank)])]; });
    rewrite([&](std::int32_t v) { return sweep.final_of(v); });
    return;
  }
  struct Final {
    std::int32_t value = 0;
    bool merged = false;
    bool set() const { return merged; }
  };
  CubeTable<Final> cube(merges.size());
  KeyTable other;
  std::vector<std::int32_t> other_final;
  for (int rank = 0; rank < n; ++rank) {
    if (final_rank[std::size_t(rank)] == rank) continue;   // not merged away
    const std::int32_t from = census.values[std::size_t(rank)], to = census.values[std::size_t(final_rank[std::size_t(rank)])];
    if (CubeTable<Final>::fits(from)) {
      cube.slot(from) = {to, true};
    } else {
      other.add(from, int(other_final.size()));
      other_final.push_back(to);
    }
  }
  rewrite([&](std::int32_t v) {
    if (CubeTable<Final>::fits(v)) {
      const Final* f = cube.find(v);
      return f ? f->value : v;
    }
    const int f = other.find(v);
    return f < 0 ? v : other_final[std::size_t(f)];
  });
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
