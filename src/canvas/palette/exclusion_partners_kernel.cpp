// src/canvas/palette/exclusion_partners_kernel.cpp: colour exclusion's merges through partners and a queue, one search after each merge.
#include "canvas/palette/exclusion_partners_kernel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "canvas/palette/exclusion_pair_grid_kernel.h"

namespace canvas::exclusion {
namespace {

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

}  // namespace

void merge_by_partners(const platform::LargeVector<std::array<int, 3>>& colour_of, const std::vector<int>& ranks,
                       const std::array<double, 3>& mean, int most, platform::LargeVector<std::pair<int, int>>& merges,
                       const std::function<void()>& merge_begins, const core::ProgressFn& pair_search) {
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

}  // namespace canvas::exclusion
