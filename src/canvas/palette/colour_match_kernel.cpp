// src/canvas/palette/colour_match_kernel.cpp: the colour-matching methods, colour exclusion, tone merging, compaction.
#include "canvas/palette/colour_match_kernel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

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

// Remembers the candidates of recent colours: pictures repeat colours a lot, and the slots of a
// colour do not depend on the random draws.
class SlotCache {
public:
  SlotCache(const core::Palette768& pal, int code) : m_pal(pal), m_code(code), m_k(candidates_of(code)) {
    m_keys.fill(-1);
  }
  const Slots& get(std::int32_t colour) {
    const std::uint32_t h = (std::uint32_t(colour) * 2654435761u) >> (32 - kBits);
    if (m_keys[h] != colour) {
      m_keys[h] = colour;
      const int r = red_of(colour), g = green_of(colour), b = blue_of(colour);
      if (m_code == kCurrentExact) {
        m_slots[h] = Slots{};
        m_slots[h].entry[0] = exact_entry(m_pal, r, g, b);
      } else {
        m_slots[h] = nearest_slots(m_pal, r, g, b, m_k);
      }
    }
    return m_slots[h];
  }

private:
  static constexpr int kBits = 13;
  const core::Palette768& m_pal;
  int m_code;
  int m_k;
  std::array<std::int32_t, 1 << kBits> m_keys;
  std::array<Slots, 1 << kBits> m_slots;
};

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
  auto cache = std::make_unique<SlotCache>(pal, code);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = std::size_t(y) * width;
    for (int x = 0; x < width; ++x) index[row + x] = std::uint8_t(pick(cache->get(colours[row + x]), code, next));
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

ColourCensus take_census(std::span<const std::int32_t> plane, const ValueRgb& rgb, const ProgressFn& progress) {
  ColourCensus census;
  std::unordered_map<std::int32_t, std::array<int, 3>> channels;
  const double n = double(plane.size());
  const int total = int(plane.size());
  for (std::size_t k = 0; k < plane.size(); ++k) {
    if (k % 128 == 0 && progress) progress(int(k), total);
    const std::int32_t v = plane[k];
    auto it = channels.find(v);
    if (it == channels.end()) {
      it = channels.emplace(v, rgb(v)).first;
      census.values.push_back(v);
    }
    for (int c = 0; c < 3; ++c) census.mean[c] += it->second[c] / n;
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
  std::vector<std::array<int, 3>> c(n);
  for (int i = 0; i < n; ++i) c[i] = rgb(census.values[i]);
  std::vector<bool> removed(n, false);
  int remaining = n;
  for (int t = 1; t <= cnt && remaining >= 2; ++t) {
    if (hooks.step_begins) hooks.step_begins(t, cnt);
    int bi = 1, bj = 0, best = 1000;
    for (int i = 0; i < n; ++i) {
      if (i % 128 == 0 && hooks.pair_search) hooks.pair_search(i, n);
      if (removed[i]) continue;
      for (int j = 0; j < i; ++j) {
        if (removed[j]) continue;
        const int d = std::abs(c[i][0] - c[j][0]) + std::abs(c[i][1] - c[j][1]) + std::abs(c[i][2] - c[j][2]);
        if (d < best) {
          best = d;
          bi = i;
          bj = j;
        }
      }
    }
    auto from_mean = [&](int i) {
      return int(std::floor(std::abs(c[i][0] - census.mean[0]) + std::abs(c[i][1] - census.mean[1]) +
                            std::abs(c[i][2] - census.mean[2])));
    };
    const int gone = from_mean(bj) >= from_mean(bi) ? bj : bi;
    const int kept = gone == bj ? bi : bj;
    const std::int32_t gone_value = census.values[gone], kept_value = census.values[kept];
    for (std::int32_t& v : plane)
      if (v == gone_value) v = kept_value;
    removed[gone] = true;
    --remaining;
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
