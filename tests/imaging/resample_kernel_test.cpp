// The raster-resize kernels: Simple, Smart and Universal, on small pictures and against ImageMagick.
#include "core/resample_kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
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
    case 0: return core::resample_simple(r.src, r.tw, r.th);
    case 1: return core::resample_smart(r.src, nullptr, r.tw, r.th);
    default: return core::resample_universal(r.src, r.tw, r.th);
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
  EXPECT_EQ(core::resample_smart(src, &pal, 1, 1).pixels, std::vector<std::uint32_t>{4});
}

TEST(Resample, ProgressCountsEveryRowOfEachStage) {
  const core::Image32 src = picture(2, 2, {1, 2, 3, 4});
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  const core::ProgressFn note = [&](std::int64_t d, std::int64_t t) { calls.push_back({d, t}); };
  core::resample_universal(src, 4, 1, note);   // enlarge across to 4x2, then shrink to 4x1
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.back(), (std::pair<std::int64_t, std::int64_t>{3, 3}));
}

// A random picture, and the same as a PPM file for ImageMagick.
core::Image32 random_picture(int w, int h, unsigned seed, const std::vector<std::uint32_t>& colours = {}) {
  core::Image32 src = picture(w, h, std::vector<std::uint32_t>(std::size_t(w) * h));
  for (std::uint32_t& p : src.pixels) {
    seed = seed * 1103515245u + 12345u;
    p = colours.empty() ? core::rgb(int(seed >> 8) & 255, int(seed >> 16) & 255, int(seed >> 24) & 255)
                        : colours[(seed >> 16) % colours.size()];
  }
  return src;
}

std::string write_ppm(const codec_test::TempDir& dir, const char* name, const core::Image32& p) {
  std::string ppm = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
  for (std::uint32_t c : p.pixels) ppm += char(core::red_of(c)), ppm += char(core::green_of(c)), ppm += char(core::blue_of(c));
  const std::string path = dir.file(name);
  std::ofstream(path, std::ios::binary) << ppm;
  return path;
}

// Shrinking by a whole factor, Universal is the exact block mean (channel sums truncated), and
// ImageMagick's box average (-scale) up to its rounding.
TEST(Resample, UniversalShrinkIsTheBlockMeanAndAgreesWithImageMagickScale) {
  codec_test::TempDir dir;
  const int w = 40, h = 30;
  const core::Image32 src = random_picture(w, h, 12345);
  const std::string in = write_ppm(dir, "in.ppm", src);
  struct Case {
    int tw, th;
    const char* geometry;
  } cases[] = {{20, 15, "50%"}, {10, 10, "10x10!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.geometry);
    const int bx = w / c.tw, by = h / c.th;
    const core::Image32 ours = core::resample_universal(src, c.tw, c.th);
    const std::string out = codec_test::run("/usr/bin/convert '" + in + "' -scale " + c.geometry + " -depth 8 rgb:-");
    ASSERT_EQ(out.size(), std::size_t(c.tw) * c.th * 3) << "ImageMagick is installed by scripts/deps";
    for (int y = 0; y < c.th; ++y)
      for (int x = 0; x < c.tw; ++x) {
        const std::uint32_t p = ours.at(x, y);
        const int mine[3] = {core::red_of(p), core::green_of(p), core::blue_of(p)};
        for (int ch = 0; ch < 3; ++ch) {
          int sum = 0;
          for (int j = 0; j < by; ++j)
            for (int i = 0; i < bx; ++i) sum += int((src.at(bx * x + i, by * y + j) >> (8 * ch)) & 255);
          EXPECT_EQ(mine[ch], sum / (bx * by)) << x << "," << y << " channel " << ch;
          const int theirs = static_cast<unsigned char>(out[std::size_t(3 * (c.tw * y + x) + ch)]);
          EXPECT_NEAR(mine[ch], theirs, 1) << x << "," << y << " channel " << ch;
        }
      }
  }
}

// The colours ImageMagick finds in a picture.
std::set<std::string> unique_colours(const codec_test::TempDir& dir, const char* name, const core::Image32& p) {
  const std::string rgb = codec_test::run("/usr/bin/convert '" + write_ppm(dir, name, p) + "' -unique-colors -depth 8 rgb:-");
  std::set<std::string> s;
  for (std::size_t k = 0; k + 3 <= rgb.size(); k += 3) s.insert(rgb.substr(k, 3));
  return s;
}

// Smart makes no new colour, even where footprints cover pixels partly; Universal, which blends,
// does on the same picture.
TEST(Resample, SmartUsesOnlyTheInputColours) {
  codec_test::TempDir dir;
  const core::Image32 src =
      random_picture(100, 100, 777, {core::rgb(255, 0, 0), core::rgb(0, 0, 255), core::rgb(250, 250, 250), core::rgb(20, 120, 20)});
  const std::set<std::string> input = unique_colours(dir, "in.ppm", src);
  ASSERT_EQ(input.size(), 4u) << "ImageMagick is installed by scripts/deps";
  const core::Image32 smart = core::resample_smart(src, nullptr, 37, 53);
  ASSERT_EQ(smart.width, 37);
  ASSERT_EQ(smart.height, 53);
  const std::set<std::string> made = unique_colours(dir, "smart.ppm", smart);
  EXPECT_FALSE(made.empty());
  for (const std::string& c : made) EXPECT_EQ(input.count(c), 1u) << "new colour";
  EXPECT_GT(unique_colours(dir, "universal.ppm", core::resample_universal(src, 37, 53)).size(), 4u);
}

}  // namespace
