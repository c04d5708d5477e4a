// src/canvas/palette/exclusion_sweep_kernel.cpp: colour exclusion's pairs within ten levels, found a distance at a time and merged in the full scan's order.
#include "canvas/palette/exclusion_sweep_kernel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <span>

namespace canvas::exclusion {
namespace {

// Every step (r, g, b) of each sum of channel differences 1..kNearest, by that sum.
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

// A bit for each colour present, 4 x 4 x 4 colours a word (the blocks of CubeTable).
constexpr std::size_t kWords = std::size_t{1} << 18;
std::int32_t key_of(const std::array<int, 3>& p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
std::size_t word_of(std::int32_t k) { return std::size_t(((k >> 2) & 63) | ((k >> 4) & (63 << 6)) | ((k >> 6) & (63 << 12))); }
std::uint64_t bit_of(std::int32_t k) { return std::uint64_t{1} << ((k & 3) | ((k >> 6) & (3 << 2)) | ((k >> 12) & (3 << 4))); }

// |v - mean c| for each level v of each channel c, so that their sum is the one of the definition
// to the last bit.
NearSweep::MeanOffsets mean_offsets(const std::array<double, 3>& mean) {
  NearSweep::MeanOffsets off{};
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) off[std::size_t(c)][std::size_t(v)] = std::abs(v - mean[std::size_t(c)]);
  return off;
}

}  // namespace

NearSweep::NearSweep(const platform::LargeVector<std::array<int, 3>>& c, const std::array<double, 3>& mean)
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

int NearSweep::run(int most, platform::LargeVector<std::pair<int, int>>& merges, const std::function<void()>& merge_begins,
                   const core::ProgressFn& progress) {
  int done = 0;
  for (int d = 1; d <= kNearest && done < most; ++d) {
    collect(d, d == 1 ? progress : core::ProgressFn{});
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

bool NearSweep::keyed_by(const std::vector<std::int32_t>& values) const {
  for (std::size_t rank = 0; rank < values.size(); ++rank)
    if (!CubeTable<RankOf>::fits(values[rank]) || m_rank_of.find(values[rank]) == nullptr ||
        m_rank_of.at(values[rank]).rank != int(rank))
      return false;
  return true;
}

void NearSweep::set_finals(const std::vector<std::int32_t>& values, const platform::LargeVector<int>& final_rank) {
  for (const std::int32_t v : values) {
    RankOf& r = m_rank_of.slot(v);
    r.rank = values[std::size_t(final_rank[std::size_t(r.rank)])];
  }
}

// The value that goes of a pair: the one farther from the mean, the lower-ranked one (j) on a tie.
int NearSweep::from_mean(int r, int g, int b) const {
  return int(std::floor(m_off[0][std::size_t(r)] + m_off[1][std::size_t(g)] + m_off[2][std::size_t(b)]));
}

// Every pair at distance d of the values still there, as (higher rank i, lower rank j, whether j
// goes), found from i; each value's pairs by ascending j.
void NearSweep::collect(int d, const core::ProgressFn& progress) {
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

// The pairs by ascending i, each value's pairs kept in their order (j ascending): a stable radix
// sort of the upper half, in one or two passes of at most 12 bits.
void NearSweep::sort_by_higher_rank() {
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
void NearSweep::drop_gone() {
  std::size_t kept = 0;
  for (const Alive& v : m_alive) {
    if (gone(v.rank)) m_present[word_of(v.key)] &= ~bit_of(v.key);
    else m_alive[kept++] = v;
  }
  m_alive.resize(kept);
}

}  // namespace canvas::exclusion
