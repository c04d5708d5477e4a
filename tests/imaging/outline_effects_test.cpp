// Stroke, glow and shadow: their marks against drawing every disc of every pass with the
// platform's ellipse, and the stroke against ImageMagick's outer edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "imaging/effect_harness.h"
#include "imaging/effects/outline.h"
#include "platform/bitmap.h"
#include "support/program_folder_guard.h"

namespace {

using effects_test::Harness;
using imaging::effects::Rgb;
namespace fx = imaging::effects;

// A side is open when the neighbour lies inside the image and has another colour. A neighbour
// beyond the border does not count, so a blob touching the border sends out no glow or stroke from
// that side.
bool open_side(const core::Image32& p, std::uint32_t fc, int x, int y, int dx, int dy) {
  const int nx = x + dx, ny = y + dy;
  return nx >= 0 && ny >= 0 && nx < p.width && ny < p.height && p.at(nx, ny) != fc;
}
constexpr int kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// Pen and brush share one level, so rim and filling make a single mark. The right and bottom
// bounds are exclusive: callers pass i - a and i + a + 1 for a disc 2a + 1 pixels wide.
void disc(TBitmap& b, int x1, int y1, int x2, int y2, int level) {
  TCanvas* c = b.Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = RGB(level, level, level);
  c->Pen->Color = RGB(level, level, level);
  c->Pen->Width = 1;
  c->Ellipse(x1, y1, x2, y2);
}

// Glow and shadow as first described: w + 1 passes, one disc per source (per open side).
std::vector<int> drawn_glow(const core::Image32& p, std::uint32_t fc, int w, bool shadow) {
  TBitmap b;
  b.SetSize(p.width, p.height);
  const int B = w + 2;
  // The largest radius goes first, so that smaller, brighter discs overwrite it and each pixel
  // ends with the level of the smallest disc that reaches it. In the opposite order the dim outer
  // discs would cover the bright ones.
  for (int a = w + 1; a >= 1; --a)
    for (int i = 0; i < p.width; ++i)
      for (int j = 0; j < p.height; ++j) {
        if (p.at(i, j) != fc) continue;
        // The product is formed before the division, and the rounding matters: for w = 2, B is 4
        // and a = 3, 2, 1 give 64, 128, 192.
        const int level = 255 - a * 255 / B;
        if (shadow) {
          disc(b, i - a, j - a, i + a + 1, j + a + 1, level);
          continue;
        }
        // A glow pixel with several open sides draws the same disc again, which changes nothing;
        // one with no open side draws none. A shadow needs discs from inner pixels too, hence the
        // separate branch above.
        for (const auto& s : kSides)
          if (open_side(p, fc, i, j, s[0], s[1])) disc(b, i - a, j - a, i + a + 1, j + a + 1, level);
      }
  std::vector<int> marks;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) marks.push_back(b.pixel_color(x, y) & 255);
  return marks;
}

std::vector<bool> drawn_stroke(const core::Image32& p, std::uint32_t fc, int w) {
  TBitmap b;
  b.SetSize(p.width, p.height);
  for (int i = 0; i < p.width; ++i)
    for (int j = 0; j < p.height; ++j) {
      if (p.at(i, j) != fc) continue;
      for (const auto& s : kSides) {
        if (!open_side(p, fc, i, j, s[0], s[1])) continue;
        // The stroke's disc is centred on the neighbour outside the shape, not on the source
        // pixel, so its radius is w - 1. Weight 1 has radius 0 and becomes a single pixel.
        const int x = i + s[0], y = j + s[1];
        if (w == 1) b.Canvas->Pixels[x][y] = clWhite;
        else disc(b, x - (w - 1), y - (w - 1), x + w, y + w, 255);
      }
    }
  std::vector<bool> marks;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) marks.push_back((b.pixel_color(x, y) & 255) != 0);
  return marks;
}

// A few foreground blobs and lone pixels, some touching the border.
core::Image32 shapes(std::uint64_t seed, int w, int h) {
  // The seed fixes the picture, so a failure can be repeated. The values 5 and 9 are plain labels,
  // as the marks depend only on which pixels equal fc.
  fx::SeededRandom r(seed);
  core::Image32 p{w, h, std::vector<std::uint32_t>(std::size_t(w) * h, 5), {}};
  for (int n = 0; n < 4; ++n) {
    const int x0 = r.below(w), y0 = r.below(h), bw = 1 + r.below(6), bh = 1 + r.below(6);
    for (int y = y0; y < std::min(h, y0 + bh); ++y)
      for (int x = x0; x < std::min(w, x0 + bw); ++x) p.at(x, y) = 9;
  }
  for (int n = 0; n < 3; ++n) p.at(r.below(w), r.below(h)) = 9;
  return p;
}

TEST(OutlineMarks, EqualDrawingEveryDiscOfEveryPass) {
  for (int weight : {0, 1, 2, 3, 4, 5, 6, 7, 50}) {
    for (std::uint64_t seed : {1u, 2u}) {
      // Seed and weight together give each case its own picture. Weight 50 draws radii up to 51
      // and gets a larger image to show them.
      const core::Image32 p = shapes(seed * 31 + std::uint64_t(weight), weight == 50 ? 70 : 33, weight == 50 ? 60 : 27);
      SCOPED_TRACE("weight " + std::to_string(weight) + " seed " + std::to_string(seed));
      EXPECT_EQ(fx::glow_marks(p, 9, weight, true), drawn_glow(p, 9, weight, true)) << "shadow";
      EXPECT_EQ(fx::glow_marks(p, 9, weight, false), drawn_glow(p, 9, weight, false)) << "glow";
      // Weight 0 is left out because the stroke's radius w - 1 would be negative.
      if (weight >= 1) { EXPECT_EQ(fx::stroke_marks(p, 9, weight), drawn_stroke(p, 9, weight)) << "stroke"; }
    }
  }
}

TEST(OutlineMarks, SquaredDistancesOfAnEmptyGridAreNone) {
  // No squared distance can be negative, so -1 is free to mean that the grid has no source, while
  // 0 would mean a source at the pixel itself.
  const std::vector<int> d = fx::squared_distances(std::vector<bool>(12, false), 4, 3);
  for (int v : d) EXPECT_EQ(v, -1);
  EXPECT_EQ(fx::glow_marks(core::Image32{4, 3, std::vector<std::uint32_t>(12, 1), {}}, 9, 3, true),
            std::vector<int>(12, 0));
}

TEST(Stroke, WeightOneIsTheOuterEdgeOfImageMagick) {
  support::TempProgramFolder home;
  const int n = 20;
  core::Image32 p{n, n, std::vector<std::uint32_t>(n * n, core::rgb(255, 255, 255)), {}};
  for (int y = 6; y < 14; ++y)
    for (int x = 5; x < 13; ++x) p.at(x, y) = 0;
  // ImageMagick works on the square as white on black.
  const std::string in = home.file("sq.pgm"), out = home.file("edge.pgm");
  {
    std::ofstream f(in, std::ios::binary);
    f << "P5\n" << n << " " << n << "\n255\n";
    for (std::uint32_t v : p.pixels) f.put(char(v == 0 ? 255 : 0));
  }
  // EdgeOut keeps what a dilation adds, and Diamond:1 reaches only the four side neighbours, the
  // same ones the stroke uses. The test needs the convert command and fails without it.
  const std::string cmd = "convert '" + in + "' -morphology EdgeOut Diamond:1 '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream f(out, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxv = 0;
  f >> magic >> w >> h >> maxv;
  // Skips the single whitespace byte between the PGM header and the pixels. Left unread, it would
  // move every later comparison by one pixel.
  f.get();
  ASSERT_EQ(magic, "P5");
  ASSERT_EQ(w, n);
  fx::stroke(p, 0, core::rgb(255, 0, 0), 1, {});
  int edge = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool im = f.get() > 127;
      edge += im;
      EXPECT_EQ(p.at(x, y) == core::rgb(255, 0, 0), im) << x << "," << y;
    }
  // Eight pixels along each of four sides, with no corners. The count also keeps two empty edges
  // from passing as equal.
  EXPECT_EQ(edge, 32);
}

TEST(Shadow, WeightZeroIsOnePassOfRadiusOneAtHalfIntensityMovedByTheOffset) {
  for (bool eight : {false, true}) {
    Harness h(eight);
    SCOPED_TRACE(h.name());
    const std::uint32_t fc = h.value({255, 0, 0}), white = h.value({255, 255, 255});
    core::Image32 p = h.plane(16, 16, [](int x, int y) { return x == 3 && y == 3 ? Rgb{255, 0, 0} : Rgb{255, 255, 255}; });
    fx::GlowSpec spec;
    spec.weight = 0;
    spec.shadow = true;
    spec.dx = spec.dy = 5;
    spec.colour = 0;
    fx::glow(p, h.mode, fc, spec, {});
    // One pass at weight 0 has the mark 255 - 255 / 2 = 128, which leaves 127 parts in 255 of the
    // white. The disc of radius 1 around (3, 3) lands on (8, 8) and fills 7 to 9 both ways.
    const int shade = 255 * 127 / 255;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        std::uint32_t want = white;
        if (x == 3 && y == 3) want = fc;
        else if (x >= 7 && x <= 9 && y >= 7 && y <= 9) want = h.value({shade, shade, shade});
        EXPECT_EQ(p.at(x, y), want) << x << "," << y;
      }
  }
}

TEST(Glow, BlendsTowardTheColourByTheMarkAndHonoursOnlyTheMaskColour) {
  Harness h(false);
  const std::uint32_t fc = core::rgb(0, 0, 255), bc = core::rgb(255, 255, 0);
  const core::Image32 src = h.plane(9, 7, [](int x, int y) {
    if (x == 4 && y == 3) return Rgb{0, 0, 255};
    return x < 4 ? Rgb{0, 0, 0} : Rgb{10, 20, 30};
  });
  // Marks are taken from the source before any blending and depend only on fc, so both runs share
  // them.
  const std::vector<int> marks = fx::glow_marks(src, fc, 2, false);
  for (bool only : {false, true}) {
    core::Image32 p = src;
    fx::GlowSpec spec;
    spec.weight = 2;
    spec.colour = bc;
    spec.only_tc = only;
    spec.tc = core::rgb(10, 20, 30);
    fx::glow(p, h.mode, fc, spec, {});
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        const std::uint32_t v = src.at(x, y);
        const int t = marks[std::size_t(y) * 9 + x];
        std::uint32_t want = v;
        if (v != fc && t >= 1 && (!only || v == spec.tc)) {
          const Rgb c = h.rgb(v);
          // Blue has no second term because the glow colour's blue is 0. At (5, 3) the mark is
          // 192, so red becomes (10 * 63 + 192 * 255) / 255 = 194.
          want = core::rgb((c.r * (255 - t) + t * 255) / 255, (c.g * (255 - t) + t * 255) / 255, (c.b * (255 - t)) / 255);
        }
        EXPECT_EQ(p.at(x, y), want) << x << "," << y;
      }
  }
  // The marks fall off with distance: 255 - a * 255 div 4 for passes a = 1, 2, 3.
  EXPECT_EQ(marks[3 * 9 + 5], 192);
  EXPECT_EQ(marks[3 * 9 + 6], 128);
  EXPECT_EQ(marks[3 * 9 + 7], 64);
  // Column 8 is four pixels away, beyond the largest radius of 3, so its mark is 0 and the pixel
  // stays unchanged.
  EXPECT_EQ(marks[3 * 9 + 8], 0);
}

}  // namespace
