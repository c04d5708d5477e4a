// The stereo generator's pixel rules over planes, in 24-bit mode and 8-bit mode on the UNI palette:
// the anaglyph (against ImageMagick's -stereo), pairs, the Z-map shift and the split of an
// anaglyph; and the glasses test's stripe and spectrum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_harness.h"
#include "imaging/stereo_kernel.h"
#include "support/temp_files.h"

namespace {

namespace st = imaging::stereo;
using effects_test::Harness;
using imaging::effects::Rgb;

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A picture ImageMagick makes, as colours.
core::Image32 magick_picture(const support::TempDir& dir, const std::string& name, const std::string& spec, int w,
                             int h) {
  const std::string path = dir.file(name);
  int status = 0;
  support::run("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " " + spec + " '" + path + "'",
               &status);
  EXPECT_EQ(status, 0) << spec;
  const std::vector<std::uint8_t> rgba = support::magick_rgba(path);
  core::Image32 img{w, h, std::vector<std::uint32_t>(std::size_t(w) * h), {}};
  if (rgba.size() != std::size_t(w) * h * 4) return img;
  for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = core::rgb(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
  return img;
}

// Colours as the mode holds them (UNI indexes in 8-bit mode).
core::Image32 in_mode(const Harness& h, const core::Image32& colours) {
  return h.plane(colours.width, colours.height, [&](int x, int y) {
    const std::uint32_t c = colours.at(x, y);
    return Rgb{core::red_of(c), core::green_of(c), core::blue_of(c)};
  });
}

class StereoKernel : public testing::TestWithParam<bool> {
protected:
  Harness h{GetParam()};
  Rgb at(const core::Image32& p, int x, int y) const { return h.rgb(p.at(x, y)); }
  core::Image32 uniform(int w, int height, Rgb c) const { return h.plane(w, height, [c](int, int) { return c; }); }
};

INSTANTIATE_TEST_SUITE_P(Modes, StereoKernel, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "EightBit" : "TrueColour"; });

TEST_P(StereoKernel, AnaglyphTakesRedFromTheLeftAndGreenBlueFromTheRight) {
  ASSERT_TRUE(support::tool_installed("convert"));
  support::TempDir dir;
  const core::Image32 left = in_mode(h, magick_picture(dir, "l.png", "plasma:red-yellow -seed 4", 24, 16));
  const core::Image32 right = in_mode(h, magick_picture(dir, "r.png", "gradient:cyan-navy", 24, 16));
  std::vector<std::int64_t> rows;
  const core::Image32 out = st::anaglyph(left, right, h.mode, [&](std::int64_t d, std::int64_t) { rows.push_back(d); });
  ASSERT_EQ(out.width, 24);
  ASSERT_EQ(out.height, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const Rgb l = at(left, x, y), r = at(right, x, y);
      ASSERT_EQ(out.at(x, y), h.value({l.r, r.g, r.b})) << x << "," << y;
    }
  EXPECT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows.back(), 15);
}

// ImageMagick's own red/cyan stereo of the same two frames agrees pixel for pixel.
TEST(StereoKernelOracle, AnaglyphMatchesImageMagickStereo) {
  ASSERT_TRUE(support::tool_installed("composite"));
  support::TempDir dir;
  Harness h(false);
  const core::Image32 left = magick_picture(dir, "l.png", "plasma:green-magenta -seed 9", 31, 17);
  const core::Image32 right = magick_picture(dir, "r.png", "gradient:orange-teal", 31, 17);
  int status = 0;
  support::run("composite -stereo +0+0 '" + dir.file("r.png") + "' '" + dir.file("l.png") + "' '" + dir.file("s.png") + "'",
               &status);
  ASSERT_EQ(status, 0);
  const std::vector<std::uint8_t> im = support::magick_rgba(dir.file("s.png"));
  ASSERT_EQ(im.size(), std::size_t(31) * 17 * 4);
  const core::Image32 out = st::anaglyph(left, right, h.mode, {});
  for (std::size_t i = 0; i < out.pixels.size(); ++i)
    ASSERT_EQ(out.pixels[i], core::rgb(im[4 * i], im[4 * i + 1], im[4 * i + 2])) << i;
}

TEST_P(StereoKernel, PairPutsTheFramesSideBySideUnderABlackBand) {
  const core::Image32 left = effects_test::random_plane(h, 100, 50, 1);
  const core::Image32 right = effects_test::random_plane(h, 100, 50, 2);
  for (int band : {st::kEyeBand, 0}) {
    SCOPED_TRACE(band);
    std::int64_t reports = 0, last = -1, total = -1;   // one report per row of the result
    const core::Image32 out = st::pair(left, right, band, [&](std::int64_t d, std::int64_t t) { ++reports, last = d, total = t; });
    EXPECT_EQ(reports, 50 + band);
    EXPECT_EQ(last, total);
    EXPECT_EQ(total, 50 + band - 1);
    ASSERT_EQ(out.width, 200);
    ASSERT_EQ(out.height, 50 + band);
    for (int y = 0; y < band; ++y) EXPECT_EQ(out.at(150, y), 0u);
    for (int y = 0; y < 50; y += 7)
      for (int x = 0; x < 100; x += 9) {
        ASSERT_EQ(out.at(x, y + band), left.at(x, y));
        ASSERT_EQ(out.at(100 + x, y + band), right.at(x, y));
      }
  }
}

TEST_P(StereoKernel, ScreenPlaneZmapLeavesBothFramesEqualToTheBufferPicture) {
  const core::Image32 pic = effects_test::random_plane(h, 20, 6, 3);
  // The 256-colour UNI palette has no grey of mean 128: its nearest, (109, 109, 170) of mean
  // 129, lies in the screen plane only with whole-pixel shifts.
  const core::Image32 zmap = GetParam() ? uniform(20, 6, {109, 109, 170}) : uniform(20, 6, {128, 128, 128});
  for (bool smoothing : {false, true}) {
    if (GetParam() && smoothing) continue;
    SCOPED_TRACE(smoothing);
    // Without painting empty pixels, so that a pixel left out would show black.
    const st::ZmapOptions o{16, smoothing, false};
    const st::Frames f = st::zmap_frames(zmap, pic, h.mode, o, {});
    EXPECT_EQ(f.left.pixels, pic.pixels);
    EXPECT_EQ(f.right.pixels, pic.pixels);
    const core::Image32 pair = st::zmap_pair(zmap, pic, h.mode, o, st::kEyeBand, {});
    EXPECT_EQ(pair.height, 36);
    EXPECT_EQ(pair.at(0, 30), pic.at(0, 0));
    EXPECT_EQ(pair.at(20 + 19, 35), pic.at(19, 5));
  }
}

// One lit pixel at column 70 of a black buffer picture: where its copies land in each frame.
struct ShiftRow {
  int grey, divider;
  bool smoothing;
  std::vector<int> left_cols, right_cols;   // columns that receive the colour
};

TEST_P(StereoKernel, ZmapShiftsCopiesByDepth) {
  const ShiftRow rows[] = {
      {100, 16, false, {70}, {71}},        // (100 - 128) div 16 = -1, not -2: only the right copy moves
      {255, 1, false, {133}, {6}},         // z = 127: left +63, right -64
      {0, 16, false, {66}, {74}},          // z = -8: 4 each way
      {0, 2, false, {38}, {102}},          // z = -64
      {255, 1, true, {133, 134}, {6, 7}},  // zr = 63.5: half the colour on each of two columns
  };
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  for (const ShiftRow& r : rows) {
    SCOPED_TRACE(testing::Message() << "grey " << r.grey << " d " << r.divider << " smooth " << r.smoothing);
    const core::Image32 zmap = uniform(140, 1, {r.grey, r.grey, r.grey});
    const core::Image32 pic = h.plane(140, 1, [&](int x, int) { return x == 70 ? white : black; });
    const st::Frames f = st::zmap_frames(zmap, pic, h.mode, {r.divider, r.smoothing, false}, {});
    std::vector<int> lit_left, lit_right;
    for (int x = 0; x < 140; ++x) {
      if (!same(at(f.left, x, 0), black)) lit_left.push_back(x);
      if (!same(at(f.right, x, 0), black)) lit_right.push_back(x);
    }
    EXPECT_EQ(lit_left, r.left_cols);
    EXPECT_EQ(lit_right, r.right_cols);
    const Rgb lit = r.smoothing ? h.rgb(h.value({127, 127, 127})) : white;
    for (int x : r.left_cols) EXPECT_TRUE(same(at(f.left, x, 0), lit)) << x;
    for (int x : r.right_cols) EXPECT_TRUE(same(at(f.right, x, 0), lit)) << x;
  }
}

TEST_P(StereoKernel, ShiftedPastTheEdgeIsDroppedAndEmptyPixelsTakeTheBufferPicture) {
  // A white Z-map at divider 1 sends every right copy 64 columns left: the right frame's last 64
  // columns get nothing.
  const core::Image32 zmap = uniform(80, 2, {255, 255, 255});
  const core::Image32 pic = effects_test::random_plane(h, 80, 2, 5);
  const st::Frames dark = st::zmap_frames(zmap, pic, h.mode, {1, false, false}, {});
  const st::Frames painted = st::zmap_frames(zmap, pic, h.mode, {1, false, true}, {});
  for (int x = 16; x < 80; ++x) {
    EXPECT_EQ(dark.right.at(x, 1), 0u) << x;
    EXPECT_EQ(painted.right.at(x, 1), pic.at(x, 1)) << x;
  }
  EXPECT_EQ(dark.right.at(0, 1), pic.at(64, 1));
  for (int x = 0; x < 63; ++x) EXPECT_EQ(painted.left.at(x, 0), pic.at(x, 0)) << x;   // no deposit there
  EXPECT_EQ(painted.left.at(63, 0), pic.at(0, 0));
}

TEST(StereoDeposits, AveragedWithoutSmoothingAddedWithIt) {
  Rgb px{0, 0, 0};
  int n = 0;
  const int steps[][2] = {{10, 10}, {20, 15}, {30, 20}};   // deposit, mean after it
  for (const auto& s : steps) {
    px = st::average_deposit(px, n++, {s[0], s[0], s[0]});
    EXPECT_TRUE(same(px, {s[1], s[1], s[1]})) << s[0];
  }
  Rgb sum = st::add_deposit({0, 0, 0}, {255, 0, 0}, 0.5);
  EXPECT_TRUE(same(sum, {127, 0, 0}));
  sum = st::add_deposit(sum, {255, 0, 0}, 0.5);
  EXPECT_TRUE(same(sum, {254, 0, 0}));
  EXPECT_TRUE(same(st::add_deposit({200, 9, 0}, {255, 9, 0}, 0.75), {255, 15, 0}));   // capped
}

TEST_P(StereoKernel, SplitThenAssembleGivesBackTheAnaglyph) {
  const core::Image32 src = effects_test::random_plane(h, 33, 9, 8);
  const core::Image32 ana = st::anaglyph(src, effects_test::random_plane(h, 33, 9, 9), h.mode, {});
  const st::Frames f = st::split_anaglyph(ana, h.mode, {});
  for (int x = 0; x < 33; x += 4) {
    EXPECT_EQ(at(f.left, x, 3).g, 0);
    EXPECT_EQ(at(f.right, x, 3).r, 0);
  }
  EXPECT_EQ(st::anaglyph(f.left, f.right, h.mode, {}).pixels, ana.pixels);
}

TEST(GlassesTest, StripeRampsOverTheMiddleAndVerdictsPairUp) {
  const core::Image32 cyan = st::glasses_stripe(1000, 3, true);
  EXPECT_EQ(cyan.at(49, 2), core::rgb(0, 0, 0));
  EXPECT_EQ(cyan.at(500, 0), core::rgb(0, 127, 127));
  EXPECT_EQ(cyan.at(951, 1), core::rgb(0, 255, 255));
  EXPECT_EQ(st::glasses_stripe(1000, 1, false).at(500, 0), core::rgb(127, 0, 0));
  const int verdicts[][2] = {{1, 409}, {2, 410}, {3, 410}, {8, 413}, {9, 413}, {10, 414}};
  for (const auto& v : verdicts) EXPECT_EQ(st::glasses_verdict_text(v[0]), v[1]) << v[0];
}

TEST(GlassesTest, SpectrumRunsThroughSixHuesShadedFromBlackAtTheTop) {
  const int w = 600, h = 100;   // runs of 100 columns
  const core::Image32 s = st::glasses_spectrum(w, h);
  for (int x = 0; x < w; ++x) EXPECT_EQ(s.at(x, 0), 0u) << x;
  const auto bottom = [&](int x) { return s.at(x, h - 1); };
  const auto shade = [h](int c) { return c * (h - 1) / h; };
  EXPECT_EQ(bottom(50), core::rgb(shade(127), 0, 0));
  EXPECT_EQ(bottom(100), core::rgb(shade(255), 0, 0));    // shared column: run 1 at s = 0
  EXPECT_EQ(bottom(150), core::rgb(shade(255), shade(127), 0));
  EXPECT_EQ(bottom(350), core::rgb(0, shade(255), shade(127)));
  EXPECT_EQ(bottom(599), core::rgb(0, 0, shade(255 - 99 * 255 / 100)));
  EXPECT_EQ(s.at(350, 50), core::rgb(0, 255 * 50 / h, 127 * 50 / h));
  EXPECT_EQ(st::glasses_spectrum(5, 4).width, 5);   // narrower than six runs: no division by zero
}

}  // namespace
