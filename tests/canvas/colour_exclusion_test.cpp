// Colour exclusion: the census, and the merges against the command as defined on pictures of many kinds.
#include "canvas/palette/colour_exclusion_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "core/palette.h"

using core::Palette768;

namespace {

std::int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
int red(std::int32_t c) { return c & 255; }
int green(std::int32_t c) { return (c >> 8) & 255; }
int blue(std::int32_t c) { return (c >> 16) & 255; }

}  // namespace

TEST(ExcludeColours, CensusAndStartValues) {
  const std::vector<std::int32_t> plane = {rgb(9, 0, 0), rgb(0, 3, 0), rgb(9, 0, 0), rgb(0, 0, 6)};
  const canvas::ColourCensus c =
      canvas::take_census(plane, [](std::int32_t v) { return std::array<int, 3>{red(v), green(v), blue(v)}; });
  EXPECT_EQ(c.values, (std::vector<std::int32_t>{rgb(9, 0, 0), rgb(0, 3, 0), rgb(0, 0, 6)}));
  EXPECT_DOUBLE_EQ(c.mean[0], 4.5);
  EXPECT_DOUBLE_EQ(c.mean[1], 0.75);
  EXPECT_DOUBLE_EQ(c.mean[2], 1.5);
  // Values past 24 bits and channels past a byte: numbered in order, the mean summed pixel by pixel.
  const std::vector<std::int32_t> wide = {0x7F000001, 5, 0x7F000001, -3, 5, 0x01000005};
  const canvas::ValueRgb odd = [](std::int32_t v) { return std::array<int, 3>{v & 0xFFFF, v % 7, 300 + (v >> 24)}; };
  const canvas::ColourCensus w = canvas::take_census(wide, odd);
  EXPECT_EQ(w.values, (std::vector<std::int32_t>{0x7F000001, 5, -3, 0x01000005}));
  std::array<double, 3> sum{};
  for (const std::int32_t v : wide)
    for (int k = 0; k < 3; ++k) sum[std::size_t(k)] += odd(v)[std::size_t(k)] / double(wide.size());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(w.mean[std::size_t(k)], sum[std::size_t(k)]) << k;
  const canvas::ValueRgb bytes = [](std::int32_t v) { return std::array<int, 3>{red(v), green(v), blue(v)}; };
  const canvas::ColourCensus b = canvas::take_census(wide, bytes);
  sum = {};
  for (const std::int32_t v : wide)
    for (int k = 0; k < 3; ++k) sum[std::size_t(k)] += bytes(v)[std::size_t(k)] / double(wide.size());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(b.mean[std::size_t(k)], sum[std::size_t(k)]) << k;
  struct Row { int n, cnt; bool halve; int start; };
  const Row rows[] = {{300, 1, true, 256}, {256, 1, true, 128}, {3, 1, true, 2}, {10, 1, false, 9}, {10, 4, false, 6}};
  for (const Row& r : rows) EXPECT_EQ(canvas::exclusion_start(r.n, r.cnt, r.halve), r.start) << r.n;
}

TEST(ExcludeColours, CloserPairGoesFirstAndTheFartherFromTheMeanGivesWay) {
  // Indexes through a palette, as in 8-bit mode.
  Palette768 pal{};
  const int colours[4][3] = {{0, 0, 0}, {10, 0, 0}, {200, 200, 200}, {205, 200, 200}};
  for (int e = 0; e < 4; ++e)
    for (int c = 0; c < 3; ++c) pal[3 * e + c] = colours[e][c];
  const canvas::ValueRgb through = [&](std::int32_t v) {
    return std::array<int, 3>{pal[3 * v], pal[3 * v + 1], pal[3 * v + 2]};
  };
  std::vector<std::int32_t> plane = {0, 0, 0, 1, 0, 2, 0, 3, 0};
  const canvas::ColourCensus census = canvas::take_census(plane, through);
  std::vector<int> steps;
  canvas::exclude_colours(plane, census, 2, through, {[&](int t, int n) { steps.push_back(t * 10 + n); }, {}});
  // Step 1: 2 and 3 are closest (5); 3 lies farther from the mean and becomes 2. Step 2: 0 and 1
  // (10); black, though most common, lies farther from the mean and becomes 1.
  EXPECT_EQ(plane, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 2, 1, 2, 1}));
  EXPECT_EQ(steps, (std::vector<int>{12, 22}));
}

namespace {

// The command as defined, counted afresh: the values in order of first appearance and the mean
// added up pixel by pixel; then at each step the first strictly closest pair (i, then j below i)
// among the remaining values, the one farther from the mean giving way in every pixel. Each
// value's closest remaining value below it is kept and scanned for again, over every value below,
// only when that one goes: values only go, so the pair the full scan would find is the smallest
// (distance, i) among them.
std::vector<std::int32_t> exclude_by_scanning(const std::vector<std::int32_t>& plane, int cnt, const canvas::ValueRgb& rgb,
                                              std::vector<std::int32_t>* values_seen = nullptr) {
  std::vector<std::int32_t> values;
  std::map<std::int32_t, int> number;
  std::array<double, 3> mean{};
  for (const std::int32_t v : plane) {
    if (number.emplace(v, int(values.size())).second) values.push_back(v);
    const std::array<int, 3> ch = rgb(v);
    for (int k = 0; k < 3; ++k) mean[std::size_t(k)] += ch[std::size_t(k)] / double(plane.size());
  }
  if (values_seen) *values_seen = values;
  const int n = int(values.size());
  std::vector<std::array<int, 3>> c(n);
  for (int i = 0; i < n; ++i) c[i] = rgb(values[i]);
  const auto distance = [&](int i, int j) {
    return std::abs(c[i][0] - c[j][0]) + std::abs(c[i][1] - c[j][1]) + std::abs(c[i][2] - c[j][2]);
  };
  const auto from_mean = [&](int i) {
    return int(std::floor(std::abs(c[i][0] - mean[0]) + std::abs(c[i][1] - mean[1]) + std::abs(c[i][2] - mean[2])));
  };
  std::vector<bool> removed(n, false);
  std::vector<int> partner(n, -1), partner_d(n, 0);
  const auto scan_below = [&](int i) {
    partner[i] = -1;
    for (int j = 0; j < i; ++j)
      if (!removed[j] && (partner[i] < 0 || distance(i, j) < partner_d[i])) partner[i] = j, partner_d[i] = distance(i, j);
  };
  for (int i = 0; i < n; ++i) scan_below(i);
  std::vector<int> becomes(n);
  std::iota(becomes.begin(), becomes.end(), 0);
  for (int t = 1, remaining = n; t <= cnt && remaining >= 2; ++t, --remaining) {
    int bi = -1;
    for (int i = 0; i < n; ++i)
      if (!removed[i] && partner[i] >= 0 && (bi < 0 || partner_d[i] < partner_d[bi])) bi = i;
    const int bj = partner[bi];
    const int gone = from_mean(bj) >= from_mean(bi) ? bj : bi, kept = gone == bj ? bi : bj;
    removed[gone] = true;
    becomes[gone] = kept;
    for (int i = 0; i < n; ++i)
      if (!removed[i] && partner[i] == gone) scan_below(i);
  }
  std::vector<std::int32_t> out = plane;
  for (std::int32_t& v : out) {
    int i = number[v];
    while (becomes[i] != i) i = becomes[i];   // a kept value may go later
    v = values[i];
  }
  return out;
}

// Smooth ramps and waves with grain, each channel cut to steps of `step` levels: thousands of
// colours on a lattice, so that many pairs lie at equal distances, far apart as well as near.
std::vector<std::int32_t> posterised(int w, int h, int step, int grain, unsigned seed) {
  std::vector<std::int32_t> px(std::size_t(w) * h);
  const auto noise = [&seed, grain] {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(2 * grain + 1)) - grain;
  };
  const auto cut = [step](int c) { return std::clamp(c / step * step, 0, 255); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = double(x) / w, v = double(y) / h;
      const int r = int(255 * u + 40 * std::sin(7 * v)) + noise(), g = int(255 * v + 40 * std::cos(5 * u)) + noise();
      px[std::size_t(y) * w + x] = rgb(cut(r), cut(g), cut(int(128 + 100 * std::sin(3 * u + 4 * v)) + noise()));
    }
  return px;
}

}  // namespace

// Each case against the command as defined: pictures with many equal distances (coarse channel
// steps), palettes that repeat colours, values that are not their own bytes, and enough colours
// that the closest pairs are found through regions of the colour cube.
TEST(ExcludeColours, SameMergesAsScanningEveryPair) {
  const canvas::ValueRgb direct = [](std::int32_t v) { return std::array<int, 3>{red(v), green(v), blue(v)}; };
  const auto through = [](const Palette768& pal) {
    return canvas::ValueRgb([&pal](std::int32_t v) { return std::array<int, 3>{pal[3 * v], pal[3 * v + 1], pal[3 * v + 2]}; });
  };
  Palette768 few{};
  for (int e = 0; e < 256; ++e)
    for (int k = 0; k < 3; ++k) few[3 * e + k] = ((e * (k + 3) * 37) % 7) * 40;   // few colours, often repeated
  // Colours within a few levels of each other, every tenth entry a copy of the one before it:
  // the closest pairs are a colour and its copy, beside others close by.
  Palette768 close{};
  for (int e = 0; e < 256; ++e)
    for (int k = 0; k < 3; ++k)
      close[3 * e + k] = e % 10 == 9 ? close[3 * (e - 1) + k] : 100 + int((unsigned(e) * 2654435761u >> (8 * k)) % 24);
  // Red equal to the index and green 0, as in a value's own bytes, but blue not: the mean must
  // take blue from the palette.
  Palette768 reds{};
  for (int e = 0; e < 256; ++e) reds[3 * e] = e, reds[3 * e + 2] = (e * 97) % 256;
  const canvas::ValueRgb stretched = [](std::int32_t v) { return std::array<int, 3>{2 * red(v) - 100, green(v), blue(v)}; };
  struct Case {
    std::string name;
    std::vector<std::int32_t> plane;
    int cnt;
    canvas::ValueRgb rgb;
  };
  const auto random_plane = [](int pixels, int step, int mask, bool indexes) {
    unsigned seed = unsigned(pixels + step);
    std::vector<std::int32_t> plane(pixels);
    for (std::int32_t& v : plane) {
      seed = seed * 1103515245u + 12345u;
      const unsigned bits = seed >> 4;
      v = indexes ? std::int32_t(bits % 256)
                  : rgb(int(bits & mask) * step % 256, int((bits >> 8) & mask) * step % 256,
                        int((bits >> 16) & mask) * step % 256);
    }
    return plane;
  };
  // Every colour of a lattice of step 16 first, then colours halfway between two lattice
  // neighbours: each has two partners at the same distance, and the closest pairs lie far up
  // the list of values, where the search goes through the regions of the cube.
  std::vector<std::int32_t> lattice;
  for (int k = 0; k < 4096; ++k) {
    const int e = (k * 1237) % 4096;
    lattice.push_back(rgb(16 * (e % 16), 16 * ((e / 16) % 16), 16 * (e / 256)));
  }
  for (int k = 0; k < 400; ++k) {
    const unsigned h = unsigned(k) * 2654435761u;
    lattice.push_back(rgb(16 * int(h % 15) + 8, 16 * int((h >> 8) % 16), 16 * int((h >> 16) % 16)));
  }
  std::vector<Case> cases;
  cases.push_back({"coarse steps", random_plane(600, 4, 63, false), 300, direct});
  cases.push_back({"all merged", random_plane(600, 1, 255, false), 590, direct});
  cases.push_back({"ties", random_plane(4000, 16, 255, false), 40, direct});
  cases.push_back({"many colours", random_plane(5000, 1, 255, false), 20, direct});
  cases.push_back({"lattice", lattice, 25, direct});
  cases.push_back({"indexes", random_plane(700, 1, 255, true), 250, through(few)});
  cases.push_back({"a palette that repeats colours", random_plane(2000, 1, 255, true), 200, through(close)});
  cases.push_back({"reds by index", random_plane(2000, 1, 255, true), 200, through(reds)});
  // Values that differ only past 24 bits (one colour twice) and channels outside a byte.
  std::vector<std::int32_t> alpha = random_plane(800, 2, 127, false);
  for (std::size_t k = 0; k < alpha.size(); k += 3) alpha[k] |= std::int32_t((k % 5 + 1) << 24);
  cases.push_back({"bytes past 24 bits", alpha, 300, direct});
  cases.push_back({"channels past a byte", random_plane(500, 1, 255, false), 200, stretched});
  // Posterised pictures of 7,000 to 11,500 colours down to 300; in steps of 12 only colours at the
  // top of a channel (252 and 255) lie within ten levels, so nearly every pair is found by the
  // search through the cells.
  struct Poster { int w, h, step, grain; unsigned seed; };
  for (const Poster& p : {Poster{120, 100, 4, 24, 2}, Poster{200, 150, 8, 24, 1}, Poster{300, 200, 12, 40, 1},
                          Poster{300, 200, 12, 40, 2}, Poster{300, 200, 12, 40, 3}}) {
    std::vector<std::int32_t> plane = posterised(p.w, p.h, p.step, p.grain, p.seed);
    const int colours = int(std::set<std::int32_t>(plane.begin(), plane.end()).size());
    cases.push_back({"posterised in steps of " + std::to_string(p.step) + ", seed " + std::to_string(p.seed),
                     std::move(plane), colours - 300, direct});
  }
  for (Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    std::vector<std::int32_t>& plane = cs.plane;
    const canvas::ColourCensus census = canvas::take_census(plane, cs.rgb);
    ASSERT_GT(int(census.values.size()), cs.cnt / 2);
    std::vector<std::int32_t> values;
    const std::vector<std::int32_t> want = exclude_by_scanning(plane, cs.cnt, cs.rgb, &values);
    EXPECT_EQ(census.values, values);
    int steps = 0;
    canvas::exclude_colours(plane, census, cs.cnt, cs.rgb, {[&](int, int) { ++steps; }, {}});
    EXPECT_EQ(plane, want);
    EXPECT_EQ(steps, std::min(cs.cnt, int(census.values.size()) - 1));
  }
}

// Pictures of tens of thousands of colours, where the pairs are found through the colour cube:
// the output of every one is held as it was when the grid search was the only one.
TEST(ExcludeColours, LargePicturesKeepTheirOutput) {
  const canvas::ValueRgb direct = [](std::int32_t v) { return std::array<int, 3>{red(v), green(v), blue(v)}; };
  unsigned seed = 7;
  const auto draw = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return int(seed >> 8);
  };
  // Three draws in a fixed order (the order of arguments is the compiler's).
  const auto draw3 = [&draw](int m) {
    const int a = draw() % m, b = draw() % m;
    return std::array<int, 3>{a, b, draw() % m};
  };
  const auto picture = [](int w, int h, const auto& at) {
    std::vector<std::int32_t> px(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[std::size_t(y) * w + x] = at(x, y);
    return px;
  };
  struct Case {
    std::string name;
    std::vector<std::int32_t> plane;
    int keep;
    std::uint64_t hash;
  };
  std::vector<Case> cases;
  // Ramps with grain: most pixels a colour of their own, partners mostly within a few levels.
  cases.push_back({"noisy", picture(200, 160, [&](int x, int y) {
                     const auto n = draw3(13);
                     return rgb(std::clamp(x + n[0] - 6, 0, 255), std::clamp(y + n[1] - 6, 0, 255),
                                std::clamp((x + y) / 2 + n[2] - 6, 0, 255));
                   }), 256, 0xfd15ebe28bb89328});
  // Flat patches of coarse colours: few pixels each, many equal distances.
  std::vector<std::int32_t> patch(100 * 80);
  for (std::int32_t& c : patch) {
    const auto n = draw3(24);
    c = rgb(n[0] * 11, n[1] * 11, n[2] * 11);
  }
  cases.push_back({"flat", picture(300, 240, [&](int x, int y) { return patch[std::size_t((y / 3) * 100 + x / 3)]; }),
                   64, 0x7587a53ab3fc3b66});
  // Every colour of a cube of side 32 in a shuffled order: all partners at distance 1, ties everywhere.
  std::vector<std::int32_t> cube;
  for (int k = 0; k < 32 * 32 * 32; ++k) cube.push_back(rgb(100 + k % 32, 60 + (k / 32) % 32, 10 + k / 1024));
  for (std::size_t k = cube.size() - 1; k > 0; --k) std::swap(cube[k], cube[std::size_t(draw()) % (k + 1)]);
  cases.push_back({"dense ties", cube, 1000, 0x7024af9f31de5ed8});
  // An even lattice: partners two or four levels apart, equal distances along every axis.
  cases.push_back({"lattice", picture(180, 180, [&](int, int) {
                     const auto n = draw3(32);
                     return rgb(n[0] * 2 + 90, n[1] * 4, n[2] % 16 * 3 + 200);
                   }), 300, 0xc4e03754ad3c1627});
  // Colours spread over the whole cube: partners farther than the near search reaches.
  cases.push_back({"sparse", picture(100, 90, [&](int, int) {
                     const auto n = draw3(256);
                     return rgb(n[0], n[1], n[2]);
                   }), 256, 0xa93d167c200f987d});
  for (Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    const canvas::ColourCensus census = canvas::take_census(cs.plane, direct);
    ASSERT_GT(int(census.values.size()), 4096);   // past the direct scan of the first values
    canvas::exclude_colours(cs.plane, census, int(census.values.size()) - cs.keep, direct);
    std::uint64_t h = 14695981039346656037ull;
    for (const std::int32_t v : cs.plane) h = (h ^ std::uint32_t(v)) * 1099511628211ull;
    EXPECT_EQ(std::set<std::int32_t>(cs.plane.begin(), cs.plane.end()).size(), std::size_t(cs.keep));
    EXPECT_EQ(h, cs.hash) << std::hex << h;   // the output plane changed
  }
}
