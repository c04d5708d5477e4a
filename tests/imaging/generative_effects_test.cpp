// Stars, snow, colour wool, hot air, flame, combustion and the 3D bevel step, with scripted random
// numbers so that each expected pixel follows from the formulas by hand.
#include <gtest/gtest.h>

#include <map>

#include "imaging/effect_harness.h"
#include "imaging/effects/generative.h"

namespace {

using effects_test::Harness;
using effects_test::random_plane;
using effects_test::ScriptedRandom;
using imaging::effects::Rgb;
namespace fx = imaging::effects;

// How much foreground a pixel takes on: Third is one part foreground to two parts picture. None
// and Full are settled by the test itself, because blend() computes only the three real mixtures.
enum Share { None, Third, Half, TwoThirds, Full };

// Each channel is divided as an integer and so rounded down: a Third of 255 over 100 is (255 +
// 200) / 3 = 151. Full falls into the default branch and returns px, so callers must handle it
// first.
Rgb blend(Rgb px, Rgb fc, Share s) {
  switch (s) {
    case Third: return {(fc.r + 2 * px.r) / 3, (fc.g + 2 * px.g) / 3, (fc.b + 2 * px.b) / 3};
    case Half: return {(fc.r + px.r) / 2, (fc.g + px.g) / 2, (fc.b + px.b) / 2};
    case TwoThirds: return {(px.r + 2 * fc.r) / 3, (px.g + 2 * fc.g) / 3, (px.b + 2 * fc.b) / 3};
    default: return px;
  }
}

using Shape = std::map<std::pair<int, int>, Share>;   // offset from the centre -> share

// Fills the centre and four rings: sides, diagonals, and the same two groups at distance two.
// Offsets such as (1, 2) stay out of the map, and the lookup reads a missing offset as None.
Shape shape(Share centre, Share sides, Share diagonals, Share axes2, Share diagonals2) {
  Shape s{{{0, 0}, centre}};
  for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) s[{dx, dy}] = sides;
  for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) s[{dx, dy}] = diagonals;
  for (auto [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}}) s[{dx, dy}] = axes2;
  for (auto [dx, dy] : {std::pair{-2, -2}, {2, -2}, {-2, 2}, {2, 2}}) s[{dx, dy}] = diagonals2;
  return s;
}

// In a 5 by 5 picture only (2, 2) has two pixels of room on every side, so a single scripted
// number decides the whole picture.
TEST(Sparkles, EachDrawGivesItsShapeInBothModes) {
  struct Row {
    bool snow;
    int r;
    Shape s;
  };
  // The draws sit on both sides of each change of shape: for stars 4 is still a lone point, 5
  // gains sides, 10 is the last shape and 11 draws nothing. The row with 2010 shows that a large
  // draw does not wrap back to a shape.
  const Row rows[] = {
      {false, 0, shape(Half, None, None, None, None)},        {false, 4, shape(Half, None, None, None, None)},
      {false, 5, shape(TwoThirds, Half, None, None, None)},   {false, 6, shape(TwoThirds, Half, None, None, None)},
      {false, 7, shape(TwoThirds, None, Half, None, None)},   {false, 8, shape(TwoThirds, None, Half, None, None)},
      {false, 9, shape(Full, Half, None, Third, None)},       {false, 10, shape(Full, None, Half, None, Third)},
      {false, 11, shape(None, None, None, None, None)},       {false, 2010, shape(None, None, None, None, None)},
      {true, 3, shape(Half, None, None, None, None)},         {true, 5, shape(TwoThirds, Half, Third, None, None)},
      {true, 6, shape(TwoThirds, Half, Third, None, None)},   {true, 7, shape(Full, TwoThirds, Half, Third, None)},
      {true, 8, shape(Full, TwoThirds, Half, Third, None)},   {true, 9, shape(None, None, None, None, None)},
  };
  for (bool eight : {false, true}) {
    Harness h(eight);
    const std::uint32_t fc = h.value({255, 218, 0});
    for (const Row& row : rows) {
      SCOPED_TRACE(h.name() + (row.snow ? " snow r=" : " stars r=") + std::to_string(row.r));
      const core::Image32 src = random_plane(h, 5, 5, 3);
      core::Image32 p = src;
      ScriptedRandom r;
      r.ints = {row.r};
      // Force 0: a range of over 100000, so the scripted number is drawn as it stands.
      if (row.snow) fx::snow(p, h.mode, fc, 0, {}, r, {});
      else fx::stars(p, h.mode, fc, 0, {}, r, {});
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
          const auto it = row.s.find({x - 2, y - 2});
          const Share s = it == row.s.end() ? None : it->second;
          // Full and None compare raw stored values, so an untouched pixel must equal the source
          // exactly. The mixtures read fc back through h.rgb() because the effect can start only
          // from what the current mode stores.
          const std::uint32_t want = s == Full ? fc : s == None ? src.at(x, y) : h.value(blend(h.rgb(src.at(x, y)), h.rgb(fc), s));
          EXPECT_EQ(p.at(x, y), want) << x << "," << y;
        }
    }
  }
}

TEST(Sparkles, NarrowSelectionsGetNoneAndTheMaskSparesPixels) {
  Harness h(false);
  for (auto [w, ht] : {std::pair{4, 9}, std::pair{9, 4}, std::pair{1, 1}}) {
    const core::Image32 src = random_plane(h, w, ht, 1);
    core::Image32 p = src;
    fx::stars(p, h.mode, 0, 100, {}, h.rnd, {});
    fx::snow(p, h.mode, 0, 100, {}, h.rnd, {});
    EXPECT_EQ(p.pixels, src.pixels);
  }
  // Mask on, sense clear: pixels of the mask colour stay.
  core::Image32 p = h.plane(5, 5, [](int x, int) { return x < 2 ? Rgb{0, 0, 0} : Rgb{100, 100, 100}; });
  ScriptedRandom r;
  // Draw 9 is the star with a Full centre, Half sides and Third at distance two. Unmasked, (0, 2)
  // would become 85 and (1, 2) 127; the mask keeps both at 0, while (3, 2) gets (255 + 100) / 2 =
  // 177.
  r.ints = {9};
  fx::stars(p, h.mode, core::rgb(255, 255, 255), 0, fx::Mask{true, 0, false}, r, {});
  EXPECT_EQ(p.at(0, 2), 0u);
  EXPECT_EQ(p.at(1, 2), 0u);
  EXPECT_EQ(p.at(2, 2), core::rgb(255, 255, 255));
  EXPECT_EQ(p.at(3, 2), core::rgb(177, 177, 177));
}

TEST(ColourWool, MutatesAndAveragesAsDrawn) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    ScriptedRandom r;
    // The first three numbers colour (0, 0). Then 0 raises red by the step for (1, 0) and 4 lowers
    // green for (0, 1). The last pixel averages its three finished neighbours after mutating each:
    // their sums 35, 55, 90 lose 5 red through draw 3, while draws 2 and 5 cancel out in blue, and
    // a third of 30, 55, 90 is 10, 18, 30.
    r.ints = {10, 20, 30, 0, 4, 2, 3, 5};
    core::Image32 p = random_plane(h, 2, 2, 1);
    fx::colour_wool(p, h.mode, 5, r, {});
    EXPECT_EQ(p.at(0, 0), h.value({10, 20, 30}));
    EXPECT_EQ(p.at(1, 0), h.value({15, 20, 30}));
    EXPECT_EQ(p.at(0, 1), h.value({10, 15, 30}));
    EXPECT_EQ(p.at(1, 1), h.value({10, 18, 30}));
    // Step 0: one colour everywhere.
    r.ints = {200, 100, 50};
    p = random_plane(h, 6, 4, 2);
    // Mutation by 0 changes nothing and the average of equal colours is that colour, so the first
    // pixel spreads over the whole picture.
    fx::colour_wool(p, h.mode, 0, r, {});
    for (std::uint32_t v : p.pixels) EXPECT_EQ(v, h.value({200, 100, 50}));
  }
}

TEST(HotAir, ShiftsLinesByTheWave) {
  ScriptedRandom none;
  auto shifts = [&](fx::HotAirSpec s, int n) {
    std::vector<int> v;
    for (int l = 0; l < n; ++l) v.push_back(fx::hot_air_shift(s, l, none));
    return v;
  };
  // The last four figures of a spec are amplitude, wavelength in lines, phase in degrees and the
  // vertical flag. With wavelength 8 the rectangle holds +3 for four lines, then -3 for four.
  EXPECT_EQ(shifts({fx::WaveLaw::Rectangle, 50, 3, 8, 0, false}, 8), (std::vector<int>{3, 3, 3, 3, -3, -3, -3, -3}));
  EXPECT_EQ(shifts({fx::WaveLaw::Triangle, 50, 4, 8, 0, false}, 8), (std::vector<int>{0, 2, 4, 2, 0, -2, -4, -2}));
  EXPECT_EQ(shifts({fx::WaveLaw::Sine, 0, 10, 0, 0, false}, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(shifts({fx::WaveLaw::Sine, 0, 10, 80, 90, false}, 1), (std::vector<int>{10}));
  none.reals = {0.5, 0.26, 0.99};
  // Noise takes one number per line, multiplies it by the amplitude and rounds to nearest: 0.26 *
  // 4 = 1.04 gives 1, 0.99 * 4 = 3.96 gives 4.
  EXPECT_EQ(shifts({fx::WaveLaw::Noise, 0, 4, 0, 0, false}, 3), (std::vector<int>{2, 1, 4}));

  // Sine, amplitude 10, wavelength 80, horizontal.
  core::Image32 p{100, 81, std::vector<std::uint32_t>(8100), {}};
  for (int y = 0; y < 81; ++y)
    for (int x = 0; x < 100; ++x) p.at(x, y) = std::uint32_t(1000 * y + x);
  const core::Image32 src = p;
  fx::hot_air(p, {fx::WaveLaw::Sine, 0, 10, 80, 0, false}, none, {});
  for (int x = 0; x < 100; ++x) {
    EXPECT_EQ(p.at(x, 0), src.at(x, 0));
    EXPECT_EQ(p.at(x, 20), src.at(x < 90 ? x + 10 : x, 20)) << x;
    EXPECT_EQ(p.at(x, 60), src.at(x >= 10 ? x - 10 : x, 60)) << x;
  }
  // A shift as long as the line leaves it; vertical moves columns up for positive shifts.
  core::Image32 narrow{5, 21, std::vector<std::uint32_t>(105), {}};
  for (std::size_t k = 0; k < 105; ++k) narrow.pixels[k] = std::uint32_t(k);
  core::Image32 q = narrow;
  fx::hot_air(q, {fx::WaveLaw::Sine, 0, 10, 80, 0, false}, none, {});
  for (int x = 0; x < 5; ++x) EXPECT_EQ(q.at(x, 20), narrow.at(x, 20)) << x;   // a shift of 10 on 5 pixels
  EXPECT_EQ(q.at(0, 1), narrow.at(1, 1));   // 10 sin(2 pi / 80) rounds to 1
  core::Image32 col{3, 6, std::vector<std::uint32_t>(18), {}};
  for (std::size_t k = 0; k < 18; ++k) col.pixels[k] = std::uint32_t(k);
  q = col;
  // Wavelength 1000 keeps all three columns in the positive part of the wave, so each moves up by
  // 2. Rows 4 and 5 have no source and stay.
  fx::hot_air(q, {fx::WaveLaw::Rectangle, 100, 2, 1000, 0, true}, none, {});
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 6; ++y) EXPECT_EQ(q.at(x, y), col.at(x, y < 4 ? y + 2 : y)) << x << "," << y;
}

TEST(Flame, ColoursFromTheHeatAndLeavesTheOuterColumns) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    const std::uint32_t fc = h.value({255, 218, 0}), bc = h.value({255, 0, 0});
    const Rgb f = h.rgb(fc);
    // top_heat is the value before its division by three. With oslab 1011 it is one more than the
    // bottom heat: 128 gives 129, and 255 goes round to 1. The divided heats are 42, 43, 0 and 85,
    // and heat 0 leaves the picture's colour.
    for (auto [oslab, bottom_draw, top_heat] : {std::tuple{1000, 0, 128}, std::tuple{1011, 0, 129},
                                                 std::tuple{1011, 127, 1}, std::tuple{1000, 127, 255}}) {
      SCOPED_TRACE("oslab " + std::to_string(oslab) + " draw " + std::to_string(bottom_draw));
      const core::Image32 src = random_plane(h, 3, 2, 4);
      core::Image32 p = src;
      ScriptedRandom r;
      r.ints = {bottom_draw, bottom_draw, bottom_draw, 0};
      fx::flame(p, h.mode, fc, bc, oslab, r, {});
      for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(p.at(0, y), src.at(0, y));
        EXPECT_EQ(p.at(2, y), src.at(2, y));
      }
      // Heat 0 to 128 runs from picture to foreground, 129 to 255 from foreground to background.
      // Both 128 and 129 give pure foreground, so the ramps join without a jump, and 255 gives q =
      // 126, pure background.
      auto colour = [&](int k, Rgb px) {
        if (k <= 128) return Rgb{(px.r * (128 - k) + k * f.r) / 128, (px.g * (128 - k) + k * f.g) / 128,
                                 (px.b * (128 - k) + k * f.b) / 128};
        const Rgb b = h.rgb(bc);
        const int q = k - 129;
        return Rgb{(f.r * (126 - q) + q * b.r) / 126, (f.g * (126 - q) + q * b.g) / 126, (f.b * (126 - q) + q * b.b) / 126};
      };
      const int bottom = 128 + bottom_draw;
      EXPECT_EQ(p.at(1, 1), h.value(colour(bottom, h.rgb(src.at(1, 1)))));
      EXPECT_EQ(p.at(1, 0), h.value(colour(top_heat / 3, h.rgb(src.at(1, 0)))));
    }
    const core::Image32 two = random_plane(h, 2, 9, 5);
    core::Image32 p = two;
    fx::flame(p, h.mode, fc, bc, 995, h.rnd, {});
    EXPECT_EQ(p.pixels, two.pixels);
  }
}

TEST(Combustion, FlamesRiseFromTheRegionsTopBorder) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    const std::uint32_t C = h.value({0, 0, 255}), A = h.value({72, 145, 85});
    const std::uint32_t fc = h.value({255, 218, 0}), bc = h.value({255, 0, 0});
    const Rgb f = h.rgb(fc), b = h.rgb(bc), a = h.rgb(A);
    const core::Image32 src = h.plane(1, 12, [&](int, int y) { return h.rgb(y < 6 ? A : C); });
    for (bool around : {true, false}) {
      SCOPED_TRACE(around ? "around" : "all surface");
      // Force 0: no flames; all surface still turns the region below row 0 into the background.
      core::Image32 p = src;
      fx::combust(p, h.mode, fc, bc, {0, 30, C, around, true}, h.rnd, {});
      for (int y = 0; y < 12; ++y) EXPECT_EQ(p.at(0, y), y >= 6 && !around ? bc : src.at(0, y)) << y;
      // Force 2, noise 0: one flame of height 10 from row 6, halves of 5 rows.
      p = src;
      ScriptedRandom r;
      fx::combust(p, h.mode, fc, bc, {2, 0, C, around, true}, r, {});
      // The colour d rows above the flame's root in its lower half: d = 0 is pure background and d
      // = 5 would be pure foreground, which is what row 1 must show.
      auto lower = [&](int d) { return h.value({(d * f.r + (5 - d) * b.r) / 5, (d * f.g + (5 - d) * b.g) / 5, (d * f.b + (5 - d) * b.b) / 5}); };
      EXPECT_EQ(p.at(0, 6), around ? C : lower(0));
      for (int d = 1; d <= 4; ++d) EXPECT_EQ(p.at(0, 6 - d), lower(d)) << d;
      EXPECT_EQ(p.at(0, 1), fc);
      // One row into the upper half the foreground starts to fade into the picture, one part in
      // five. The rest of the flame would lie above row 0 and is cut off.
      EXPECT_EQ(p.at(0, 0), h.value({(a.r + 4 * f.r) / 5, (a.g + 4 * f.g) / 5, (a.b + 4 * f.b) / 5}));
      for (int y = 7; y < 12; ++y) EXPECT_EQ(p.at(0, y), around ? C : bc) << y;
    }
  }
}

TEST(Bevel3d, WeightOneLightsUpperLeftEdgesAndDarkensLowerRight) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    const std::uint32_t fc = h.value({182, 72, 170});
    const Rgb f = h.rgb(fc);
    const core::Image32 src = h.plane(8, 8, [&](int x, int y) {
      return x >= 2 && x <= 5 && y >= 2 && y <= 5 ? f : Rgb{0, 0, 0};
    });
    for (int shape : {0, 1}) {
      core::Image32 p = src;
      fx::bevel3d_step(p, h.mode, fc, shape, 0, 0, {});
      // Light is halfway to white and dark halfway to black, both rounded down: a channel of 182
      // gives 218 and 91.
      const std::uint32_t light = h.value({(255 + f.r) / 2, (255 + f.g) / 2, (255 + f.b) / 2});
      const std::uint32_t dark = h.value({f.r / 2, f.g / 2, f.b / 2});
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          std::uint32_t want = src.at(x, y);
          // Shape 1 swaps light and dark. The corners (5, 2) and (2, 5) lie on a light and a dark
          // edge at once and keep their colour, so both conditions leave them out.
          if (want == fc && (x == 2 || y == 2) && x < 5 && y < 5) want = shape == 0 ? light : dark;
          else if (want == fc && (x == 5 || y == 5) && x > 2 && y > 2) want = shape == 0 ? dark : light;
          EXPECT_EQ(p.at(x, y), want) << x << "," << y;
        }
    }
  }
}

}  // namespace
