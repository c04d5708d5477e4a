// Colour matching: every method against an independent computation on a photo-like picture.
#include "canvas/palette/colour_match_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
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
