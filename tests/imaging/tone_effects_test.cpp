// The per-pixel tone kernels in both picture modes, against their formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/pascal.h"
#include "imaging/effects/tone.h"
#include "imaging/effect_harness.h"

namespace {

using effects_test::Harness;
using imaging::effects::Rgb;
namespace fx = imaging::effects;

int clamp255(int v) { return std::clamp(v, 0, 255); }

// A few colours that exercise clamping at both ends.
const Rgb kColours[] = {{0, 0, 0}, {255, 255, 255}, {200, 100, 50}, {36, 218, 145}, {109, 0, 255}, {182, 72, 170}};

// One case of the formula table. run changes a whole plane in place through the kernel, while
// expect works out one pixel in RGB. The test turns that RGB into a stored pixel value itself, so
// a single formula serves both modes.
struct ToneRow {
  const char* name;
  std::function<void(core::Image32&, const fx::Mode&)> run;
  std::function<Rgb(Rgb)> expect;   // from the formula, on the pixel's own channels
};

TEST(ToneEffects, EveryKernelFollowsItsFormulaInBothModes) {
  // Each row needs expect to repeat the kernel's integer arithmetic exactly, truncation included,
  // because the results are compared for equality with no tolerance.
  const ToneRow rows[] = {
      {"colorizer -50 greys",
       [](core::Image32& p, const fx::Mode& m) { fx::colorizer(p, m, -50, -50, -50, {}); },
       [](Rgb c) {
         // Strength -50 cancels the whole distance from the mean: c - 50 * (c - g) / 50 = g. The
         // mean truncates, so (200, 100, 50) gives 350 / 3 = 116 on all three channels.
         const int g = (c.r + c.g + c.b) / 3;
         return Rgb{g, g, g};
       }},
      {"colorizer 0 changes nothing", [](core::Image32& p, const fx::Mode& m) { fx::colorizer(p, m, 0, 0, 0, {}); },
       [](Rgb c) { return c; }},
      {"colorizer 100 20 -10",
       [](core::Image32& p, const fx::Mode& m) { fx::colorizer(p, m, 100, 20, -10, {}); },
       [](Rgb c) {
         // Multiply first, then divide, truncating toward zero. For (200, 100, 50) g is 116: red
         // 200 + 8400 / 50 = 368, capped at 255; green 100 - 320 / 50 = 94; blue 50 + 660 / 50 =
         // 63. A negative strength pulls the channel toward the mean, a positive one pushes it
         // away.
         const int g = (c.r + c.g + c.b) / 3;
         return Rgb{clamp255(c.r + 100 * (c.r - g) / 50), clamp255(c.g + 20 * (c.g - g) / 50),
                    clamp255(c.b - 10 * (c.b - g) / 50)};
       }},
      {"brightness 0", [](core::Image32& p, const fx::Mode& m) { fx::brightness(p, m, 0, {}); },
       [](Rgb c) { return c; }},
      {"brightness 40", [](core::Image32& p, const fx::Mode& m) { fx::brightness(p, m, 40, {}); },
       [](Rgb c) { return Rgb{clamp255(c.r + 40), clamp255(c.g + 40), clamp255(c.b + 40)}; }},
      {"brightness -255", [](core::Image32& p, const fx::Mode& m) { fx::brightness(p, m, -255, {}); },
       [](Rgb) { return Rgb{0, 0, 0}; }},
      {"colour 125 100 75", [](core::Image32& p, const fx::Mode& m) { fx::colour(p, m, 125, 100, 75, {}); },
       [](Rgb c) { return Rgb{clamp255(125 * c.r / 100), c.g, 75 * c.b / 100}; }},
      {"gamma 150", [](core::Image32& p, const fx::Mode& m) { fx::gamma(p, m, 150, {}); },
       [](Rgb c) { return Rgb{clamp255(150 * c.r / 100), clamp255(150 * c.g / 100), clamp255(150 * c.b / 100)}; }},
      {"visions 100 doubles modulo 256", [](core::Image32& p, const fx::Mode& m) { fx::visions(p, m, 100, {}); },
       [](Rgb c) { return Rgb{2 * c.r % 256, 2 * c.g % 256, 2 * c.b % 256}; }},
      {"visions 2000", [](core::Image32& p, const fx::Mode& m) { fx::visions(p, m, 2000, {}); },
       [](Rgb c) { return Rgb{21 * c.r % 256, 21 * c.g % 256, 21 * c.b % 256}; }},
      {"exchange G R B swaps red and green",
       [](core::Image32& p, const fx::Mode& m) { fx::exchange(p, m, {1, 0, 2}, {}); },
       [](Rgb c) { return Rgb{c.g, c.r, c.b}; }},
      {"exchange 255-R 255-G 255-B inverts",
       [](core::Image32& p, const fx::Mode& m) { fx::exchange(p, m, {5, 6, 7}, {}); },
       [](Rgb c) { return Rgb{255 - c.r, 255 - c.g, 255 - c.b}; }},
      {"exchange 0 255 B", [](core::Image32& p, const fx::Mode& m) { fx::exchange(p, m, {3, 4, 2}, {}); },
       [](Rgb c) { return Rgb{0, 255, c.b}; }},
  };
  for (bool eight : {false, true}) {
    Harness h(eight);
    for (const ToneRow& row : rows) {
      SCOPED_TRACE(h.name() + " " + row.name);
      // Six colours fill the 3 x 2 plane row by row. A change to the number of colours needs a
      // matching change to this size and to the loops below, or the index runs past the table.
      core::Image32 p = h.plane(3, 2, [](int x, int y) { return kColours[y * 3 + x]; });
      // The kernels overwrite their plane, so the input has to be kept for the formula.
      const core::Image32 before = p;
      row.run(p, h.mode);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          // The formula starts from the colour the plane really held, not from kColours. In 8-bit
          // mode the palette may lack the requested colour, and that difference must not count
          // against the kernel.
          const Rgb want = row.expect(h.rgb(before.at(x, y)));
          EXPECT_EQ(p.at(x, y), h.value(want)) << "pixel " << x << "," << y;
        }
    }
  }
}

TEST(ToneEffects, SpecificValuesOfTheEdgeCases) {
  Harness h(false);
  core::Image32 white = h.plane(1, 1, [](int, int) { return Rgb{255, 255, 255}; });
  fx::colour(white, h.mode, 125, 100, 75, {});
  // Red 125 * 255 / 100 = 318 is capped at 255, and blue 75 * 255 / 100 = 191.25 truncates to 191.
  EXPECT_EQ(white.at(0, 0), core::rgb(255, 255, 191));
  core::Image32 grey = h.plane(1, 1, [](int, int) { return Rgb{200, 200, 200}; });
  fx::visions(grey, h.mode, 100, {});
  // Visions wraps where the other kernels clamp: 2 * 200 = 400, and 400 - 256 = 144.
  EXPECT_EQ(grey.at(0, 0), core::rgb(144, 144, 144));
}

TEST(ToneEffects, ContrastMeansRoundHalfToEvenAndMinus50GivesTheMean) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    const core::Image32 src = effects_test::random_plane(h, 7, 5, 3);
    double sum[3] = {0, 0, 0};
    for (std::uint32_t v : src.pixels) {
      const Rgb c = h.rgb(v);
      sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
    }
    const Rgb means = fx::channel_means(src, h.mode, {});
    // 35 is the pixel count of the 7 x 5 plane.
    EXPECT_EQ(means.r, int(core::Round(sum[0] / 35)));
    EXPECT_EQ(means.g, int(core::Round(sum[1] / 35)));
    EXPECT_EQ(means.b, int(core::Round(sum[2] / 35)));
    core::Image32 flat = src;
    // At -50 every channel lands on its mean, c - (c - mean), so the whole plane becomes one
    // value.
    fx::contrast(flat, h.mode, -50, means, {});
    for (std::uint32_t v : flat.pixels) EXPECT_EQ(v, h.value(means));
    core::Image32 same = src;
    fx::contrast(same, h.mode, 0, means, {});
    EXPECT_EQ(same.pixels, src.pixels);
    // 300 adds six times the distance from the mean, so many channels hit a limit: 100 against a
    // mean of 128 gives 100 - 8400 / 50 = -68, which becomes 0.
    core::Image32 strong = src;
    fx::contrast(strong, h.mode, 300, means, {});
    for (std::size_t k = 0; k < src.pixels.size(); ++k) {
      const Rgb c = h.rgb(src.pixels[k]);
      const Rgb want{clamp255(c.r + 300 * (c.r - means.r) / 50), clamp255(c.g + 300 * (c.g - means.g) / 50),
                     clamp255(c.b + 300 * (c.b - means.b) / 50)};
      EXPECT_EQ(strong.pixels[k], h.value(want));
    }
  }
  // Halves go to the even neighbour: means 0.5 and 1.5 give 0 and 2.
  Harness h(false);
  // Red is 0 and 1, green is 1 and 2. The two channels together tell the rule apart: rounding
  // halves up would give 1 for red, and truncating would give 1 for green.
  const core::Image32 halves = h.plane(2, 1, [](int x, int) { return x == 0 ? Rgb{0, 1, 0} : Rgb{1, 2, 0}; });
  const Rgb m = fx::channel_means(halves, h.mode, {});
  EXPECT_EQ(m.r, 0);
  EXPECT_EQ(m.g, 2);
}

TEST(ToneEffects, ThermoRunsBlueToRedOverTheGreySpan) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    core::Image32 two = h.plane(2, 1, [](int x, int) { return x == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
    // The span is measured before thermo starts to overwrite the same plane, since arguments are
    // evaluated before the call.
    fx::thermo(two, h.mode, fx::grey_span(two, h.mode, {}), {});
    EXPECT_EQ(two.at(0, 0), h.value({0, 0, 255}));
    EXPECT_EQ(two.at(1, 0), h.value({255, 0, 0}));

    // With a single grey lo equals hi and D is 0, so there is no span to divide by. The expected
    // result is the red end of the scale.
    core::Image32 uniform = h.plane(3, 3, [](int, int) { return Rgb{36, 36, 36}; });
    fx::thermo(uniform, h.mode, fx::grey_span(uniform, h.mode, {}), {});
    for (std::uint32_t v : uniform.pixels) EXPECT_EQ(v, h.value({255, 0, 0}));
  }
  // A ramp of greys 10..210 (D = 200, bands of 50) against the band formulas.
  Harness h(false);
  // Column x holds grey 10 + x, so the column number is also d, the distance above the lowest
  // grey.
  core::Image32 ramp = h.plane(201, 1, [](int x, int) { return Rgb{10 + x, 10 + x, 10 + x}; });
  const fx::GreySpan span = fx::grey_span(ramp, h.mode, {});
  EXPECT_EQ(span.lo, 10);
  EXPECT_EQ(span.hi, 210);
  fx::thermo(ramp, h.mode, span, {});
  // Both sides of each band border are listed. The last column of a band has moved by 4 * 49 =
  // 196, so green is 196 at d = 49 and jumps to 255 at d = 50, while a falling channel ends at 255
  // - 196 = 59.
  const struct {
    int d;
    Rgb want;
  } cases[] = {{0, {0, 0, 255}},    {49, {0, 196, 255}}, {50, {0, 255, 255}}, {99, {0, 255, 59}},
               {100, {0, 255, 0}},  {149, {196, 255, 0}}, {150, {255, 255, 0}}, {199, {255, 59, 0}},
               {200, {255, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(ramp.at(c.d, 0), h.value(c.want)) << "d=" << c.d;
}

TEST(ToneEffects, BlackwhiteSplitsAndDithers) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    const std::uint32_t white = h.value({255, 255, 255}), black = h.value({0, 0, 0});
    // 2 tones: grey 127 black, 128 white. The UNI palette has neither grey: there 125 and 129.
    const Rgb dark = eight ? Rgb{145, 145, 85} : Rgb{127, 127, 127};
    const Rgb light = eight ? Rgb{72, 145, 170} : Rgb{128, 128, 128};
    // Dark fills columns 0 to 3 and light 4 to 7, so the split must fall exactly between them.
    core::Image32 two = h.plane(8, 1, [&](int x, int) { return x < 4 ? dark : light; });
    fx::blackwhite(two, h.mode, 0, {});
    for (int x = 0; x < 8; ++x) EXPECT_EQ(two.at(x, 0), x < 4 ? black : white);
    // 9 tones on grey 128 (k just above one half; 125 in 8-bit mode): the checkerboard.
    core::Image32 board = h.plane(8, 8, [&](int, int) { return eight ? dark : light; });
    fx::blackwhite(board, h.mode, 3, {});
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(board.at(x, y), (x % 2 == y % 2) ? white : black) << x << "," << y;
  }
  // The share of white in one 4 x 4 tile at each band of the level, in 32nds.
  const struct {
    double k;
    int whites;
  } bands[] = {{0, 0},          {0.99 / 32, 0},   {1.0 / 32, 1},  {3.0 / 32, 2},   {6.0 / 32, 4},  {12.0 / 32, 8},
               {20.0 / 32, 12}, {26.0 / 32, 14},  {29.0 / 32, 15}, {30.99 / 32, 15}, {31.0 / 32, 16}, {1, 16}};
  for (const auto& b : bands) {
    int n = 0;
    for (int p = 0; p < 4; ++p)
      for (int q = 0; q < 4; ++q) n += fx::dither_white(b.k, p, q);
    EXPECT_EQ(n, b.whites) << "k=" << b.k;
  }
  // Counts alone don't fix the pattern, so single cells are checked too. At 27 / 32 the black
  // cells are (3, 0) and (1, 2); by 30 / 32 the second has turned white. The first white cell to
  // appear is (0, 0).
  EXPECT_FALSE(fx::dither_white(27.0 / 32, 3, 0));
  EXPECT_FALSE(fx::dither_white(27.0 / 32, 1, 2));
  EXPECT_TRUE(fx::dither_white(30.0 / 32, 1, 2));
  EXPECT_TRUE(fx::dither_white(2.0 / 32, 0, 0));
}

TEST(ToneEffects, SprayAndColourSwitchWriteModeValuesAsTheyAre) {
  Harness h(true);
  const std::uint32_t fc = 200, bc = 7;   // indexes, whatever colours they stand for
  // The draw lies in 1..99 and must be below v to set a pixel. So 100 sets all of them, and 1 sets
  // none, just like 0.
  for (const auto& [v, all, none] : {std::tuple{100, true, false}, std::tuple{0, false, true}, std::tuple{1, false, true}}) {
    core::Image32 p = h.plane(9, 4, [](int, int) { return Rgb{0, 0, 0}; });
    fx::SeededRandom r(5);
    fx::spray(p, fc, v, r, {});
    for (std::uint32_t px : p.pixels) {
      if (all) {
        EXPECT_EQ(px, fc);
      }
      if (none) {
        EXPECT_EQ(px, 0u);
      }
    }
  }
  // Spray 50 draws one number per pixel, column by column.
  core::Image32 p = h.plane(5, 3, [](int, int) { return Rgb{0, 0, 0}; });
  // Two generators with the same seed give the same sequence, so twin replays the numbers spray
  // used.
  fx::SeededRandom r(11), twin(11);
  fx::spray(p, fc, 50, r, {});
  // Columns must be the outer loop here. Walking row by row would pair twin's numbers with the
  // wrong pixels.
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(p.at(x, y), twin.next_int() % 99 + 1 < 50 ? fc : 0u);

  // The 9 is neither of the two colours and has to survive both calls.
  core::Image32 mix{3, 1, {fc, bc, 9}, {}};
  core::Image32 swapped = mix;
  // With true the colours trade places; with false, below, only fc turns into bc and existing bc
  // pixels stay.
  fx::colour_switch(swapped, fc, bc, true, {});
  EXPECT_EQ(swapped.pixels, (std::vector<std::uint32_t>{bc, fc, 9}));
  fx::colour_switch(mix, fc, bc, false, {});
  EXPECT_EQ(mix.pixels, (std::vector<std::uint32_t>{bc, bc, 9}));
}

TEST(ToneEffects, SuperMatchingDrawsThreeNumbersPerPixelColumnByColumn) {
  core::Palette768 pal{};
  core::fill_uni_palette(pal, 2);
  fx::SeededRandom r(21), twin(21);
  // The mode is built by hand to turn super matching on with a generator whose seed the test
  // knows.
  const fx::Mode m(pal, 2, true, r);
  core::Image32 p{4, 3, std::vector<std::uint32_t>(12), {}};
  for (std::size_t k = 0; k < 12; ++k) p.pixels[k] = std::uint32_t(k * 5);
  const core::Image32 before = p;
  fx::brightness(p, m, 30, {});
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) {
      const std::uint32_t v = before.at(x, y);
      // Three numbers are taken for each pixel, in this order, even where the colour might match
      // without them. One draw more or less would shift every later pixel.
      std::array<int, 3> draws;
      for (int& d : draws) d = twin.next_int();
      // Only the upper limit is needed, as adding 30 can't take a channel below 0.
      const int want = core::uni_index_super(std::min(pal[3 * v] + 30, 255), std::min(pal[3 * v + 1] + 30, 255),
                                             std::min(pal[3 * v + 2] + 30, 255), 2, draws);
      EXPECT_EQ(p.at(x, y), std::uint32_t(want)) << x << "," << y;
    }
}

TEST(ToneEffects, ProgressMovesOncePerColumn) {
  Harness h(false);
  core::Image32 p = effects_test::random_plane(h, 6, 4, 1);
  std::vector<std::int64_t> seen;
  fx::gamma(p, h.mode, 90, [&](std::int64_t done, std::int64_t total) {
    // The total is the last column's index, not the number of columns: 6 columns report 0 to 5.
    // Width and height differ, so reports made per row would fail.
    EXPECT_EQ(total, 5);
    seen.push_back(done);
  });
  EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
