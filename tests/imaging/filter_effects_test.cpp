// Blur, sharpness, bevel, stone and gradient: direct loops of their formulas as references, and
// ImageMagick on the same data for the blur.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/pascal.h"
#include "imaging/effect_harness.h"
#include "imaging/effects/filters.h"
#include "support/program_folder_guard.h"

namespace {

using effects_test::Harness;
using effects_test::random_plane;
using imaging::effects::Rgb;
namespace fx = imaging::effects;

// The blur as its formula reads: every window pixel added up, in floating point.
core::Image32 direct_blur(const core::Image32& src, const fx::Mode& m, int diameter, int force, int shift,
                          int direction) {
  // The window runs from i - L to i + R, which is diameter pixels however it is shifted. For
  // diameter 4, a is 2: shift 0 gives L 2 and R 1, shift -1 gives L 1 and R 2.
  const int a = diameter / 2;
  int L = a + shift, R = diameter - a - 1 - shift;
  int U = L, D = R;
  // Direction 1 averages along the row only and direction 2 along the column only; 0 keeps the
  // square window.
  if (direction == 1) U = D = 0;
  if (direction == 2) L = R = 0;
  // Sums read src and results go to out, so no pixel is averaged from neighbours that are already
  // blurred.
  core::Image32 out = src;
  for (int i = 0; i < src.width; ++i)
    for (int j = 0; j < src.height; ++j) {
      long sum[3] = {0, 0, 0};
      int k = 0;
      for (int x = i - L; x <= i + R; ++x)
        for (int y = j - U; y <= j + D; ++y) {
          // Pixels past the edge are left out of the sum and of k, so a 3x3 window at a corner of
          // a larger picture divides by 4, not 9. The pixel itself is in the window, which keeps k
          // above zero.
          if (x < 0 || y < 0 || x >= src.width || y >= src.height) continue;
          const Rgb c = fx::channels(m, src.at(x, y));
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
          ++k;
        }
      const Rgb own = fx::channels(m, src.at(i, j));
      const int o[3] = {own.r, own.g, own.b};
      int n[3];
      // The result is floored once, after mixing. With force 75, sum 101, k 3 and an own value of
      // 8 it is (2525 + 200) / 100 = 27.25, so 27; flooring the mean to 33 first would give 26.
      for (int c = 0; c < 3; ++c)
        n[c] = int(std::floor((force * (long double)sum[c] / k + o[c] * (100 - force)) / 100));
      out.at(i, j) = m.uni(n[0], n[1], n[2]);
    }
  return out;
}

// Diameters go up to 50 while the pictures are at most 30 by 24, so many windows overhang both
// sides at once, where running sums must add and drop pixels correctly. The fixed seed repeats the
// same sizes and forces on each run.
TEST(Blur, RunningSumsEqualTheDirectLoopForEveryDiameterShiftAndDirection) {
  fx::SeededRandom sizes(99);
  for (bool eight : {false, true}) {
    Harness h(eight);
    for (int diameter = 2; diameter <= 50; ++diameter)
      for (int shift : {0, -1})
        for (int direction : {0, 1, 2}) {
          // Random selections, the thin ones included.
          const int w = 1 + sizes.below(30), ht = 1 + sizes.below(24);
          const core::Image32 src = random_plane(h, w, ht, std::uint64_t(diameter * 7 + direction));
          // Every third diameter runs at full force, the pure mean; the others take a random force
          // from 0 to 100.
          const int force = diameter % 3 == 0 ? 100 : sizes.below(101);
          core::Image32 fast = src;
          fx::blur(fast, h.mode, diameter, force, shift, direction, {});
          const core::Image32 want = direct_blur(src, h.mode, diameter, force, shift, direction);
          ASSERT_EQ(fast.pixels, want.pixels) << h.name() << " d=" << diameter << " shift=" << shift
                                              << " dir=" << direction << " " << w << "x" << ht << " force=" << force;
        }
  }
}

TEST(Blur, ForceZeroAndAOnePixelWideSelectionLeaveThePicture) {
  Harness h(false);
  const core::Image32 src = random_plane(h, 9, 7, 4);
  core::Image32 p = src;
  fx::blur(p, h.mode, 7, 0, 0, 0, {});
  EXPECT_EQ(p.pixels, src.pixels);
  const core::Image32 column = random_plane(h, 1, 12, 5);
  p = column;
  // Direction 1 looks only sideways, and a single column has no sideways neighbours, so even at
  // full force each mean is the pixel itself.
  fx::blur(p, h.mode, 9, 100, -1, 1, {});
  EXPECT_EQ(p.pixels, column.pixels);
}

// In 24-bit mode the colours are final as the rows are swept: progress follows the rows over the
// strip's range of columns, so a large picture's window repaints during the work, not after it.
TEST(Blur, TrueColourProgressComesWhileTheRowsAreSwept) {
  Harness h(false);
  // One shape has more rows than the progress range has steps (40 rows, total 4), the other fewer
  // (5 rows, total 39), so the scaling from rows to columns is tried both ways.
  for (auto [w, ht] : {std::pair{5, 40}, std::pair{40, 5}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << ht);
    const core::Image32 src = random_plane(h, w, ht, 9);
    core::Image32 p = src;
    std::vector<std::int64_t> done;
    int before_last_row = 0;   // reports made while the last row was still the source's
    const auto last_row = [&](const core::Image32& img) {
      return std::vector<std::uint32_t>(img.pixels.end() - w, img.pixels.end());
    };
    // The callback looks at p while blur is still changing it, which is how it can tell whether
    // the last row has been written yet.
    fx::blur(p, h.mode, 3, 100, 0, 0, [&](std::int64_t d, std::int64_t total) {
      EXPECT_EQ(total, w - 1);
      if (last_row(p) == last_row(src)) ++before_last_row;
      done.push_back(d);
    });
    // If the blur left the last row as it was, each report would count as early and the check on
    // before_last_row would prove nothing.
    ASSERT_NE(last_row(p), last_row(src));
    EXPECT_GE(int(done.size()), ht);
    EXPECT_GE(before_last_row, ht - 1);
    // Equal neighbours are allowed, since 40 rows reported on a scale of 0 to 4 must repeat
    // values.
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), w - 1);
  }
}

// ImageMagick reads and writes a binary PPM.
void write_ppm(const std::string& path, const core::Image32& img) {
  std::ofstream f(path, std::ios::binary);
  f << "P6\n" << img.width << " " << img.height << "\n255\n";
  for (std::uint32_t v : img.pixels) f.put(char(core::red_of(v))).put(char(core::green_of(v))).put(char(core::blue_of(v)));
}
core::Image32 read_ppm(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxv = 0;
  f >> magic >> w >> h >> maxv;
  // Exactly one whitespace byte parts the header from the pixels. Skipping more would swallow
  // leading pixel bytes that happen to equal a space or a newline, which is also why the pixels
  // are read with get and not with >>.
  f.get();
  core::Image32 img{w, h, std::vector<std::uint32_t>(std::size_t(w) * h), {}};
  for (std::uint32_t& v : img.pixels) {
    // Separate declarations fix the reading order; three get calls as arguments of one call could
    // run in any order and swap the channels.
    const int r = f.get(), g = f.get(), b = f.get();
    v = core::rgb(r, g, b);
  }
  return img;
}

TEST(Blur, ThreeByThreeIsTheFlooredMeanAndAgreesWithImageMagick) {
  support::TempProgramFolder home;
  Harness h(false);
  const core::Image32 src = random_plane(h, 64, 64, 12);
  core::Image32 ours = src;
  fx::blur(ours, h.mode, 3, 100, 0, 0, {});
  const std::string in = home.file("in.ppm"), out = home.file("out.ppm");
  write_ppm(in, src);
  const std::string cmd = "convert '" + in + "' -statistic Mean 3x3 '" + out + "'";
  // Stops here if the command fails, so that a missing output file is not read as a picture.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const core::Image32 im = read_ppm(out);
  ASSERT_EQ(im.width, 64);
  // Only pixels with a full 3x3 window are compared, because the divisor is 9 there and the edge
  // rules of the two programs play no part.
  for (int y = 1; y < 63; ++y)
    for (int x = 1; x < 63; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const std::uint32_t v = src.at(x + dx, y + dy);
          sum[0] += core::red_of(v), sum[1] += core::green_of(v), sum[2] += core::blue_of(v);
        }
      const std::uint32_t v = ours.at(x, y), m = im.at(x, y);
      EXPECT_EQ(v, core::rgb(sum[0] / 9, sum[1] / 9, sum[2] / 9)) << x << "," << y;
      // One step of difference is allowed for rounding: a sum of 1007 is 111.9 on average, 111
      // when floored and 112 when rounded.
      EXPECT_LE(std::abs(core::red_of(v) - core::red_of(m)), 1) << x << "," << y;
      EXPECT_LE(std::abs(core::green_of(v) - core::green_of(m)), 1) << x << "," << y;
      EXPECT_LE(std::abs(core::blue_of(v) - core::blue_of(m)), 1) << x << "," << y;
    }
}

TEST(Sharpness, FollowsItsFormulaAndLeavesUniformAreas) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    // In a uniform area the mean equals the pixel, so the difference that sharpening amplifies is
    // zero.
    const core::Image32 uniform = h.plane(6, 5, [](int, int) { return Rgb{72, 145, 85}; });
    core::Image32 p = uniform;
    fx::sharpen(p, h.mode, 1, 100, {});
    EXPECT_EQ(p.pixels, uniform.pixels);

    const core::Image32 src = random_plane(h, 8, 6, 31);
    for (int amount : {37, 100}) {
      p = src;
      fx::sharpen(p, h.mode, 1, amount, {});
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
          int sum[3] = {0, 0, 0}, k = 0;
          for (int yy = std::max(0, y - 1); yy <= std::min(5, y + 1); ++yy)
            for (int xx = std::max(0, x - 1); xx <= std::min(7, x + 1); ++xx) {
              const Rgb c = h.rgb(src.at(xx, yy));
              sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
              ++k;
            }
          const Rgb c = h.rgb(src.at(x, y));
          const int o[3] = {c.r, c.g, c.b};
          int n[3];
          // The mean is floored by the integer division before the difference is taken, and the
          // pixel moves away from it. With own 100, sum 725 and k 9 the mean is 80, so amount 37
          // gives 107.4, rounded to 107, and amount 100 gives 120. The clamp catches results
          // outside 0 to 255.
          for (int q = 0; q < 3; ++q)
            n[q] = std::clamp(int(core::Round(o[q] - amount * (long double)(sum[q] / k - o[q]) / 100)), 0, 255);
          EXPECT_EQ(p.at(x, y), h.value({n[0], n[1], n[2]})) << x << "," << y << " amount " << amount;
        }
    }
  }
}

TEST(Bevel, RadiusOneChangesNothingAndRadiusTwoBlendsTheOuterRingHalfway) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    const Rgb grey{109, 109, 85};
    const core::Image32 src = h.plane(7, 6, [&](int, int) { return grey; });
    core::Image32 p = src;
    fx::bevel(p, h.mode, 0, 1, {});
    EXPECT_EQ(p.pixels, src.pixels);
    for (int shape : {0, 1}) {
      p = src;
      fx::bevel(p, h.mode, shape, 2, {});
      const Rgb toward_white{(255 + grey.r) / 2, (255 + grey.g) / 2, (255 + grey.b) / 2};
      const Rgb toward_black{grey.r / 2, grey.g / 2, grey.b / 2};
      // Shape 1 swaps the two sides: the top and left edges darken and the bottom and right edges
      // lighten.
      const std::uint32_t light = h.value(shape == 0 ? toward_white : toward_black);
      const std::uint32_t dark = h.value(shape == 0 ? toward_black : toward_white);
      const std::uint32_t same = h.value(grey);
      // The bottom-left corner is blended twice: first toward dark (as bottom), then light.
      const Rgb dl = h.rgb(dark);
      // The second blend starts from the colour as the mode stores it, hence dl is read back from
      // dark. In 24-bit mode with shape 0, 109 goes to 54 and then to (255 + 54) / 2 = 154.
      const Rgb twice = shape == 0 ? Rgb{(255 + dl.r) / 2, (255 + dl.g) / 2, (255 + dl.b) / 2}
                                   : Rgb{dl.r / 2, dl.g / 2, dl.b / 2};
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
          std::uint32_t want = same;
          // The two special corners are tested before the edges, since each also satisfies an edge
          // condition below.
          if (x == 6 && y == 0) want = same;   // the top-right mitre is never touched
          else if (x == 0 && y == 5) want = h.value(twice);
          else if (y == 0 || x == 0) want = light;
          else if (y == 5 || x == 6) want = dark;
          EXPECT_EQ(p.at(x, y), want) << "shape " << shape << " at " << x << "," << y;
        }
    }
  }
  // Radii beyond the selection stay inside it.
  Harness h(false);
  core::Image32 tiny = random_plane(h, 1, 1, 2);
  fx::bevel(tiny, h.mode, 0, 500, {});
  core::Image32 row = random_plane(h, 9, 1, 2);
  fx::bevel(row, h.mode, 1, 500, {});
}

TEST(Stone, ZeroOffsetOrOneBeyondTheSelectionGivesMidGrey) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    const std::uint32_t mid = h.value({127, 127, 127});
    const Rgb midc = h.rgb(mid);
    const int g = (midc.r + midc.g + midc.b) / 3;
    // On a 9 by 6 picture each nonzero offset puts the neighbour outside for every pixel. With
    // offset 0 the neighbour is the pixel itself, and (255 + 0) / 2 is 127 as well.
    for (auto [ox, oy] : {std::pair{0, 0}, std::pair{-9, 0}, std::pair{0, 40}, std::pair{-1000000, 7}}) {
      core::Image32 p = random_plane(h, 9, 6, 8);
      fx::stone(p, h.mode, ox, oy, {});
      for (std::uint32_t v : p.pixels) EXPECT_EQ(v, h.value({g, g, g})) << ox << "," << oy;
    }
  }
  // Offset (1, 2): (255 + neighbour - own) div 2, greyed; mid grey where the neighbour is outside.
  Harness h(false);
  const core::Image32 src = random_plane(h, 5, 4, 9);
  core::Image32 p = src;
  fx::stone(p, h.mode, 1, 2, {});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      Rgb w{127, 127, 127};
      if (x + 1 < 5 && y + 2 < 4) {
        const Rgb o = h.rgb(src.at(x, y)), n = h.rgb(src.at(x + 1, y + 2));
        // No clamp is needed: the extremes are (255 + 0 - 255) / 2 = 0 and (255 + 255 - 0) / 2 =
        // 255.
        w = {(255 + n.r - o.r) / 2, (255 + n.g - o.g) / 2, (255 + n.b - o.b) / 2};
      }
      const int g = (w.r + w.g + w.b) / 3;
      EXPECT_EQ(p.at(x, y), core::rgb(g, g, g)) << x << "," << y;
    }
}

TEST(Gradient, NormalInterpolatesFlooredAndFlatDithers) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    const std::uint32_t fc = h.value({255, 0, 85}), bc = h.value({0, 218, 255});
    const Rgb c1 = h.rgb(fc), c2 = h.rgb(bc);
    for (bool down : {false, true}) {
      core::Image32 p = random_plane(h, 7, 5, 1);
      fx::gradient(p, h.mode, {fc, bc, false, down}, {}, h.rnd, {});
      // The span is one less than the pixel count, so the first pixel is exactly c1 and the last
      // exactly c2.
      const int span = down ? 4 : 6;
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
          const int t = down ? y : x;
          // The whole sum is floored, not just the step, which matters for falling channels. From
          // 255 to 0 over 6, t = 1 gives 212.5 and so 212; truncating the step of -42.5 alone
          // would give 213.
          auto at = [&](int a, int b) { return int(std::floor(a + t * (b - a) / double(span))); };
          EXPECT_EQ(p.at(x, y), h.value({at(c1.r, c2.r), at(c1.g, c2.g), at(c1.b, c2.b)})) << x << "," << y;
        }
    }
    // Across a one-pixel span the foreground colour is written.
    core::Image32 line = random_plane(h, 6, 1, 3);
    // The gradient runs down a picture one row high, so the span is 0 and the formula above would
    // divide by zero.
    fx::gradient(line, h.mode, {fc, bc, false, true}, {}, h.rnd, {});
    for (std::uint32_t v : line.pixels) EXPECT_EQ(v, h.value(c1));
  }
  // Flat, top to bottom, two rows: the second row is always the background; the first row is the
  // foreground where the draw from 0..1 is 1.
  Harness h(false);
  effects_test::ScriptedRandom r;
  // The first four draws settle the first row: 1, 0, 1, 1 give 11, 22, 11, 11.
  r.ints = {1, 0, 1, 1, 0, 0, 1, 0};
  core::Image32 p = random_plane(h, 4, 2, 2);
  fx::gradient(p, h.mode, {11, 22, true, true}, {}, r, {});
  EXPECT_EQ(p.pixels, (std::vector<std::uint32_t>{11, 22, 11, 11, 22, 22, 22, 22}));
  // Masked pixels are skipped and draw nothing.
  core::Image32 q{4, 1, {5, 6, 5, 5}, {}};
  // Three draws serve four pixels because the 6 is masked out. If it used up a draw, the third
  // pixel would get the 0 and turn to 22 instead of 11.
  r.ints = {3, 3, 0};
  fx::gradient(q, h.mode, {11, 22, true, false}, fx::Mask{true, 5, true}, r, {});
  EXPECT_EQ(q.pixels, (std::vector<std::uint32_t>{11, 6, 11, 22}));
}

}  // namespace
