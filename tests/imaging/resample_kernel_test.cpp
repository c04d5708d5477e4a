// The raster-resize kernels: Simple, Smart and Universal, on small pictures and against ImageMagick.
#include "imaging/resample_kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/codec_test_support.h"

namespace {

core::Image32 picture(int w, int h, std::vector<std::uint32_t> px) {
  core::Image32 img;
  img.width = w;
  img.height = h;
  img.pixels = std::move(px);
  return img;
}

constexpr std::uint32_t grey(int v) { return core::rgb(v, v, v); }

struct Row {
  const char* name;
  int method;   // 0 simple, 1 smart, 2 universal
  core::Image32 src;
  int tw, th;
  std::vector<std::uint32_t> want;
};

core::Image32 run(const Row& r) {
  switch (r.method) {
    case 0: return imaging::resample_simple(r.src, r.tw, r.th);
    case 1: return imaging::resample_smart(r.src, nullptr, r.tw, r.th);
    default: return imaging::resample_universal(r.src, r.tw, r.th);
  }
}

TEST(Resample, Rows) {
  const std::uint32_t A = core::rgb(200, 10, 10), B = core::rgb(10, 10, 200), C = core::rgb(120, 10, 90);
  const Row rows[] = {
      // Simple takes the source pixel at i*sw/tw, j*sh/th.
      {"simple shrink", 0, picture(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}), 2, 1, {1, 3}},
      {"simple enlarge", 0, picture(2, 1, {1, 2}), 4, 2, {1, 1, 2, 2, 1, 1, 2, 2}},
      {"simple odd ratio", 0, picture(3, 1, {1, 2, 3}), 2, 1, {1, 2}},
      // Smart keeps a value of the footprint: the one nearest the mean colour.
      {"smart majority", 1, picture(2, 2, {A, A, A, B}), 1, 1, {A}},
      {"smart nearest to mean", 1, picture(2, 2, {A, B, C, C}), 1, 1, {C}},
      {"smart tie keeps the first piece", 1, picture(2, 1, {A, B}), 1, 1, {A}},
      // Universal averages on shrinking, channels truncated.
      {"universal box mean", 2, picture(2, 2, {grey(10), grey(20), grey(30), grey(41)}), 1, 1, {grey(25)}},
      {"universal fractional footprint", 2, picture(3, 1, {grey(0), grey(90), grey(180)}), 2, 1, {grey(30), grey(150)}},
      // and blends bilinearly on enlarging, the last column clamped.
      {"universal enlarge", 2, picture(2, 1, {grey(0), grey(100)}), 4, 1, {grey(0), grey(50), grey(100), grey(100)}},
      {"universal same size", 2, picture(2, 1, {A, B}), 2, 1, {A, B}},
      // One side grows, the other shrinks: enlarged across, then averaged down.
      {"universal mixed", 2, picture(1, 2, {grey(0), grey(100)}), 2, 1, {grey(50), grey(50)}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const core::Image32 out = run(r);
    EXPECT_EQ(out.width, r.tw);
    EXPECT_EQ(out.height, r.th);
    EXPECT_EQ(out.pixels, r.want);
  }
}

TEST(Resample, SmartWithPaletteComparesEntryColoursAndKeepsIndexes) {
  core::Palette768 pal{};
  pal[3 * 7] = 250;         // 7: red
  pal[3 * 9 + 2] = 250;     // 9: blue
  pal[3 * 4] = 200, pal[3 * 4 + 2] = 60;   // 4: red with some blue, nearest the mean below
  const core::Image32 src = picture(2, 2, {7, 7, 9, 4});
  EXPECT_EQ(imaging::resample_smart(src, &pal, 1, 1).pixels, std::vector<std::uint32_t>{4});
}

TEST(Resample, ProgressCountsEveryRowOfEachStage) {
  const core::Image32 src = picture(2, 2, {1, 2, 3, 4});
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  const core::ProgressFn note = [&](std::int64_t d, std::int64_t t) { calls.push_back({d, t}); };
  imaging::resample_universal(src, 4, 1, note);   // enlarge across to 4x2, then shrink to 4x1
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.back(), (std::pair<std::int64_t, std::int64_t>{3, 3}));
}

// Shrinking by a whole factor, Universal is ImageMagick's box average (-scale) up to rounding.
TEST(Resample, UniversalShrinkAgreesWithImageMagickScale) {
  codec_test::TempDir dir;
  const int w = 40, h = 30;
  core::Image32 src = picture(w, h, std::vector<std::uint32_t>(std::size_t(w) * h));
  std::string ppm = "P6\n40 30\n255\n";
  unsigned seed = 12345;
  for (std::uint32_t& p : src.pixels) {
    seed = seed * 1103515245u + 12345u;
    p = core::rgb(int(seed >> 8) & 255, int(seed >> 16) & 255, int(seed >> 24) & 255);
    ppm += char(core::red_of(p)), ppm += char(core::green_of(p)), ppm += char(core::blue_of(p));
  }
  const std::string in = dir.file("in.ppm");
  std::ofstream(in, std::ios::binary) << ppm;
  const std::string out = codec_test::run("/usr/bin/convert '" + in + "' -scale 10x10! -depth 8 rgb:-");
  ASSERT_EQ(out.size(), 10u * 10u * 3u) << "ImageMagick is installed by scripts/deps";
  const core::Image32 ours = imaging::resample_universal(src, 10, 10);
  for (int k = 0; k < 100; ++k) {
    const std::uint32_t p = ours.pixels[std::size_t(k)];
    const int mine[3] = {core::red_of(p), core::green_of(p), core::blue_of(p)};
    for (int ch = 0; ch < 3; ++ch) {
      const int theirs = static_cast<unsigned char>(out[std::size_t(3 * k + ch)]);
      EXPECT_NEAR(mine[ch], theirs, 1) << "pixel " << k << " channel " << ch;
    }
  }
}

}  // namespace
