// Colour matching: every method against an independent computation on a photo-like picture.
#include "canvas/palette/colour_match_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numeric>
#include <set>
#include <string>

using core::Palette768;

namespace {

constexpr int kW = 64, kH = 48;

std::int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
int red(std::int32_t c) { return c & 255; }
int green(std::int32_t c) { return (c >> 8) & 255; }
int blue(std::int32_t c) { return (c >> 16) & 255; }

// Smooth gradients, a soft highlight, grain and a few flat patches: many colours, many repeats.
std::vector<std::int32_t> photo() {
  std::vector<std::int32_t> px(kW * kH);
  unsigned seed = 12345;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int grain = int((seed >> 16) % 9) - 4;
      const double d = std::hypot(x - 40.0, y - 15.0);
      const int r = std::clamp(int(x * 4 + 30 * std::exp(-d * d / 80)) + grain, 0, 255);
      const int g = std::clamp(int(y * 5 + 40 * std::sin(x / 7.0)) + grain, 0, 255);
      const int b = std::clamp(int(255 - x * 2 - y * 2) + grain, 0, 255);
      px[y * kW + x] = (x < 8 && y < 8) ? rgb(250, 250, 250) : (x > 56 && y > 40) ? rgb(0, 0, 0) : rgb(r, g, b);
    }
  return px;
}

// A palette with duplicates and colours taken from the picture, so exact hits and ties both occur.
Palette768 mixed_palette(const std::vector<std::int32_t>& px) {
  Palette768 pal{};
  core::fill_uni_palette(pal, 1);   // 128 cube colours
  for (int e = 128; e < 256; ++e) {
    const std::int32_t c = px[(e * 97) % px.size()];
    pal[3 * e] = red(c);
    pal[3 * e + 1] = green(c);
    pal[3 * e + 2] = blue(c);
  }
  for (int k = 0; k < 3; ++k) pal[3 * 250 + k] = pal[3 * 17 + k];   // a duplicate of entry 17
  return pal;
}

canvas::NextIntFn lcg(unsigned seed) {
  return [state = seed]() mutable {
    state = state * 1664525u + 1013904223u;
    return std::int32_t((state >> 1) % 2147483647u);
  };
}

// Draws given in the test, in order; fails when the code asks for more.
struct Script {
  std::deque<std::int32_t> draws;
  canvas::NextIntFn fn() {
    return [this] {
      EXPECT_FALSE(draws.empty()) << "unexpected draw";
      if (draws.empty()) return std::int32_t(0);
      const std::int32_t d = draws.front();
      draws.pop_front();
      return d;
    };
  }
};

double dist(const Palette768& pal, int e, std::int32_t c) {
  return std::sqrt(std::pow(pal[3 * e] - red(c), 2) + std::pow(pal[3 * e + 1] - green(c), 2) +
                   std::pow(pal[3 * e + 2] - blue(c), 2));
}

struct Matched {
  Palette768 pal;
  std::vector<std::uint8_t> index;
  std::vector<std::int32_t> rendered;
};

Matched run(int code, const std::vector<std::int32_t>& px, Palette768 pal, const canvas::NextIntFn& next,
            const canvas::MatchHooks& hooks = {}) {
  Matched m{pal, std::vector<std::uint8_t>(px.size()), std::vector<std::int32_t>(px.size())};
  canvas::match_picture(code, 0, px, kW, kH, m.pal, m.index, m.rendered, next, hooks);
  return m;
}

void expect_rendered_from_palette(const Matched& m) {
  for (std::size_t k = 0; k < m.index.size(); ++k)
    ASSERT_EQ(m.rendered[k], core::palette_colour(m.pal, m.index[k])) << k;
}

}  // namespace

TEST(ColourMatch, ExactAndNearestAgreeWithBruteForce) {
  std::vector<std::int32_t> px = photo();
  Palette768 pal = mixed_palette(px);
  // Entries 1 and 2 of the cube (0,0,85) and (0,0,170): (0,0,127) and (0,0,128) lie nearer one
  // each, and a tie is made with entries 200 and 201.
  for (int k = 0; k < 3; ++k) pal[3 * 200 + k] = std::array<int, 3>{100, 100, 100}[k];
  for (int k = 0; k < 3; ++k) pal[3 * 201 + k] = std::array<int, 3>{102, 100, 100}[k];
  px[5] = rgb(101, 100, 100);
  px[6] = rgb(1, 2, 3);   // in no entry: the exact method gives entry 0
  for (int code : {canvas::kCurrentExact, canvas::kCurrentNearest}) {
    SCOPED_TRACE(code);
    Script none;
    const Matched m = run(code, px, pal, none.fn());
    EXPECT_EQ(m.pal, pal);
    for (std::size_t k = 0; k < px.size(); ++k) {
      int want = 0;
      if (code == canvas::kCurrentExact) {
        for (int e = 255; e >= 0; --e)
          if (dist(pal, e, px[k]) == 0) want = e;
      } else {
        for (int e = 1; e < 256; ++e)
          if (dist(pal, e, px[k]) < dist(pal, want, px[k])) want = e;
      }
      ASSERT_EQ(m.index[k], want) << "pixel " << k;
    }
    expect_rendered_from_palette(m);
    EXPECT_EQ(m.index[5], code == canvas::kCurrentExact ? 0 : 200);
    EXPECT_EQ(m.index[6], 0);
  }
}

// The whole-picture pass takes shortcuts (candidate entries per region of colours, a table of
// exact colours); every method must still give the index of the one-colour full search, draw for draw.
TEST(ColourMatch, PicturePassGivesTheSameEntriesAsTheFullSearch) {
  std::vector<std::int32_t> px = photo();
  for (std::size_t k = 0; k < px.size(); k += 5) px[k] = std::int32_t((k * 2654435761u) & 0xFFFFFF);   // noise
  px[1] = rgb(101, 100, 100) | (0x7F << 24);   // a stray high byte is not part of the colour
  const Palette768 mixed = mixed_palette(px);
  Palette768 clustered = mixed;   // entries packed in one corner and ties on cell borders
  for (int e = 0; e < 256; ++e) {
    clustered[3 * e] = 8 * (e % 4) + (e % 3);
    clustered[3 * e + 1] = 8 * ((e / 4) % 4);
    clustered[3 * e + 2] = 7 + 8 * (e / 16);
  }
  clustered[3 * 9] = 300;   // out of range: matches no colour exactly, still has a distance
  Palette768 far = mixed;   // entry 0 nearest for every colour, the others far away
  far[0] = far[1] = far[2] = 128;
  for (int i = 3; i < 768; ++i) far[i] = 600;
  const Palette768* palettes[] = {&mixed, &clustered, &far};
  for (int p = 0; p < 3; ++p)
    for (int code = canvas::kCurrentExact; code <= canvas::kCurrent4Rel; ++code) {
      SCOPED_TRACE(testing::Message() << "palette " << p << " code " << code);
      const Palette768* pal = palettes[p];
      const Matched m = run(code, px, *pal, lcg(7));
      const canvas::NextIntFn next = lcg(7);
      for (std::size_t k = 0; k < px.size(); ++k)
        ASSERT_EQ(m.index[k], canvas::current_palette_entry(*pal, red(px[k]), green(px[k]), blue(px[k]), code, next))
            << "pixel " << k;
    }
}

TEST(ColourMatch, PictureOfPaletteColoursKeepsEveryPixelUnderExact) {
  const std::vector<std::int32_t> px = photo();
  const Palette768 pal = mixed_palette(px);
  std::vector<std::int32_t> only(px.size());
  for (std::size_t k = 0; k < px.size(); ++k) only[k] = core::palette_colour(pal, int((k * 7) % 256));
  Script none;
  const Matched m = run(canvas::kCurrentExact, only, pal, none.fn());
  EXPECT_EQ(m.rendered, only);
}

TEST(ColourMatch, CandidateMethodsPickOneOfTheKNearest) {
  const std::vector<std::int32_t> px = photo();
  const Palette768 pal = mixed_palette(px);
  for (int code = canvas::kCurrent2Abs; code <= canvas::kCurrent4Rel; ++code) {
    SCOPED_TRACE(code);
    const int k = (code - canvas::kCurrent2Abs) / 2 + 2;
    const Matched m = run(code, px, pal, lcg(unsigned(code)));
    expect_rendered_from_palette(m);
    std::vector<int> taken(k, 0);
    for (std::size_t p = 0; p < px.size(); ++p) {
      // k copies of entry 0 come first; a stable sort keeps earlier ones ahead on equal distance.
      std::vector<int> order(k, 0);
      for (int e = 1; e < 256; ++e) order.push_back(e);
      std::stable_sort(order.begin(), order.end(),
                       [&](int a, int b) { return dist(pal, a, px[p]) < dist(pal, b, px[p]); });
      order.resize(k);
      ASSERT_NE(std::find(order.begin(), order.end(), m.index[p]), order.end()) << "pixel " << p;
      if (order[0] != order[k - 1]) ++taken[std::find(order.begin(), order.end(), m.index[p]) - order.begin()];
    }
    // The nearest candidate is taken more often than the farthest.
    EXPECT_GT(taken[0], taken[k - 1]);
  }
}

TEST(ColourMatch, CandidateWeightsFollowTheDraws) {
  // For black: entry 1 at distance 5, entry 2 at 10, entry 0 at 346.4, the rest farther still.
  Palette768 pal;
  pal.fill(255);
  const int e0[3] = {200, 200, 200}, e1[3] = {3, 4, 0}, e2[3] = {0, 0, 10};
  for (int c = 0; c < 3; ++c) pal[c] = e0[c], pal[3 + c] = e1[c], pal[6 + c] = e2[c];
  struct Row { int code; std::vector<std::int32_t> draws; int entry; };
  const Row rows[] = {
      // absolute, 2 slots: weights 436.673 and 431.673, drawn below 868
      {canvas::kCurrent2Abs, {436}, 1}, {canvas::kCurrent2Abs, {437}, 2}, {canvas::kCurrent2Abs, {868 + 436}, 1},
      // relative, 2 slots: slot 1 when 5000 < draw below 15000
      {canvas::kCurrent2Rel, {5001}, 1}, {canvas::kCurrent2Rel, {5000}, 2}, {canvas::kCurrent2Rel, {0}, 2},
      // 3 slots: entry 0 comes third; relative makes a second draw below floor(1000 * 356.41)
      {canvas::kCurrent3Rel, {4000, 10001}, 2}, {canvas::kCurrent3Rel, {4000, 10000}, 0},
      {canvas::kCurrent3Abs, {436 + 431 + 95}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "code " << r.code << " draw " << r.draws[0]);
    Script s{{r.draws.begin(), r.draws.end()}};
    EXPECT_EQ(canvas::current_palette_entry(pal, 0, 0, 0, r.code, s.fn()), r.entry);
    EXPECT_TRUE(s.draws.empty());
  }
}

TEST(ColourMatch, NearestBeingEntryZeroFillsEverySlot) {
  Palette768 pal;
  pal.fill(255);
  pal[0] = pal[1] = pal[2] = 0;
  for (int code : {canvas::kCurrent2Abs, canvas::kCurrent2Rel, canvas::kCurrent4Abs, canvas::kCurrent4Rel})
    for (std::int32_t draw : {0, 5, 999999, 2147483646}) {
      Script s{{draw, draw, draw}};
      EXPECT_EQ(canvas::current_palette_entry(pal, 1, 1, 1, code, s.fn()), 0) << code;
    }
}

TEST(ColourMatch, UniMethodsWriteTheCubeAndSnapEachPixel) {
  const std::vector<std::int32_t> px = photo();
  Palette768 cube{};
  core::fill_uni_palette(cube, 0);
  Script none;
  Palette768 junk;
  junk.fill(9);
  const Matched simple = run(canvas::kUniSimple, px, junk, none.fn());
  EXPECT_EQ(simple.pal, cube);
  for (std::size_t k = 0; k < px.size(); ++k)
    ASSERT_EQ(simple.index[k], core::uni_index_simple(red(px[k]), green(px[k]), blue(px[k]), 0));
  expect_rendered_from_palette(simple);

  // Super takes three draws per pixel, red first, in reading order.
  std::vector<std::int32_t> all;
  const canvas::NextIntFn gen = lcg(7);
  for (std::size_t k = 0; k < 3 * px.size(); ++k) all.push_back(gen());
  Script s{{all.begin(), all.end()}};
  const Matched super = run(canvas::kUniSuper, px, junk, s.fn());
  EXPECT_TRUE(s.draws.empty());
  for (std::size_t k = 0; k < px.size(); ++k)
    ASSERT_EQ(super.index[k], core::uni_index_super(red(px[k]), green(px[k]), blue(px[k]), 0,
                                                      {all[3 * k], all[3 * k + 1], all[3 * k + 2]}));
  expect_rendered_from_palette(super);
}

TEST(ColourMatch, HyperOnFewColoursEndsAtStepOneWithChannelsRaised) {
  std::vector<std::int32_t> px(kW * kH);
  for (std::size_t k = 0; k < px.size(); ++k) px[k] = rgb(int(k % 16) * 17, 255, int(k % 5));
  for (int code : {canvas::kHyperSimple, canvas::kHyperSuper}) {
    std::vector<canvas::HyperPass> passes;
    std::vector<int> rows;
    canvas::MatchHooks hooks{[&](int row, int) { rows.push_back(row); },
                             [&](const canvas::HyperPass& p) { passes.push_back(p); }};
    Script none;
    const Matched m = run(code, px, Palette768{}, none.fn(), hooks);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].step, 1.0);
    EXPECT_FALSE(passes[0].overflow);
    EXPECT_EQ(passes[0].colours, 80);
    for (std::size_t k = 0; k < px.size(); ++k)
      ASSERT_EQ(m.rendered[k], rgb(std::min(red(px[k]) + 1, 255), 255, blue(px[k]) + 1)) << k;
    for (int i = 3 * 80; i < 768; ++i) ASSERT_EQ(m.pal[i], 0);
    // The search pass reports its first and last rows, the render pass every row.
    ASSERT_EQ(rows.size(), 2u + kH);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[1], kH - 1);
  }
}

TEST(ColourMatch, HyperSearchFindsAFittingStep) {
  const std::vector<std::int32_t> px = photo();
  for (int code : {canvas::kHyperSimple, canvas::kHyperSuper}) {
    SCOPED_TRACE(code);
    std::vector<canvas::HyperPass> passes;
    canvas::MatchHooks hooks{{}, [&](const canvas::HyperPass& p) { passes.push_back(p); }};
    Script none;
    const Matched m = run(code, px, Palette768{}, none.fn(), hooks);
    ASSERT_GE(passes.size(), 3u);
    EXPECT_EQ(passes[0].step, 1.0);
    EXPECT_TRUE(passes[0].overflow);
    EXPECT_EQ(passes[1].step, 9.0);
    const canvas::HyperPass last = passes.back();
    ASSERT_FALSE(last.overflow);
    for (const canvas::HyperPass& p : passes) EXPECT_LE(p.colours, 256);
    if (code == canvas::kHyperSimple)
      EXPECT_GT(last.colours, 249);
    else
      EXPECT_TRUE(last.colours == 256 || passes.size() > 12);
    // Oracle: every pixel shows its channels quantised with the last step.
    const double s = last.step, h = std::floor(s / 2);
    auto q = [&](int v) { return std::clamp(int(std::floor((std::floor((v - h) / s) + 1) * s)), 0, 255); };
    std::set<std::int32_t> distinct;
    for (std::size_t k = 0; k < px.size(); ++k) {
      ASSERT_LT(m.index[k], last.colours);
      ASSERT_EQ(m.rendered[k], rgb(q(red(px[k])), q(green(px[k])), q(blue(px[k])))) << k;
      distinct.insert(m.rendered[k]);
    }
    EXPECT_EQ(int(distinct.size()), last.colours);
    for (int i = 3 * last.colours; i < 768; ++i) ASSERT_EQ(m.pal[i], 0);
  }
}

TEST(ColourMatch, CurrentMethodsReportEveryRow) {
  const std::vector<std::int32_t> px = photo();
  std::vector<int> rows;
  canvas::MatchHooks hooks{[&](int row, int total) {
                             EXPECT_EQ(total, kH);
                             rows.push_back(row);
                           },
                           {}};
  Script none;
  run(canvas::kCurrentNearest, px, mixed_palette(px), none.fn(), hooks);
  std::vector<int> want(kH);
  std::iota(want.begin(), want.end(), 0);
  EXPECT_EQ(rows, want);
}

TEST(ColourMatch, RenderIndexesUsesTheLowBytes) {
  Palette768 pal{};
  pal[3] = 0x1FF;   // only the low byte counts
  pal[4] = 2;
  pal[5] = 3;
  const std::vector<std::uint8_t> index = {1, 0};
  std::vector<std::int32_t> out(2, -1);
  canvas::render_indexes(pal, index, out);
  EXPECT_EQ(out, (std::vector<std::int32_t>{rgb(255, 2, 3), 0}));
}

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

}  // namespace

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

TEST(MergeTone, Rows) {
  struct Row { int in, n, out; };
  const Row rows[] = {{0, 2, 0}, {1, 2, 2}, {2, 2, 2}, {3, 2, 4}, {255, 2, 255}, {0, 5, 0}, {3, 5, 5}, {200, 64, 192}};
  for (const Row& r : rows) EXPECT_EQ(canvas::merge_tone(r.in, r.n), r.out) << r.in << " by " << r.n;
}

TEST(CompactPalette, UsedEntriesMoveDownInOrder) {
  Palette768 pal;
  for (int i = 0; i < 768; ++i) pal[i] = i % 251;
  const Palette768 old = pal;
  std::array<bool, 256> used{};
  used[3] = used[200] = true;
  const std::array<std::uint8_t, 256> map = canvas::compact_palette(pal, used);
  EXPECT_EQ(map[3], 0);
  EXPECT_EQ(map[200], 1);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(pal[c], old[9 + c]);
    EXPECT_EQ(pal[3 + c], old[600 + c]);
  }
  for (int i = 6; i < 768; ++i) ASSERT_EQ(pal[i], 0) << i;
}
