// The pixel-art enlargers: Scale2x and Scale3x against references written from the published
// description of those algorithms, the pattern items on known channels, the background rule.
#include <gtest/gtest.h>

#include <set>

#include "core/image.h"
#include "imaging/extender_kernel.h"

namespace {

using imaging::ExtenderSpec;
namespace fx = imaging::effects;

constexpr std::uint32_t rgb(int r, int g, int b) { return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16; }

core::Image32 picture(int w, int h, std::vector<std::uint32_t> px) { return core::Image32{w, h, std::move(px), {}}; }

core::Image32 random_picture(int w, int h, int colours, int seed) {
  fx::SeededRandom r(seed);
  const std::uint32_t palette[3] = {rgb(0, 0, 0), rgb(255, 255, 255), rgb(200, 40, 10)};
  core::Image32 p = picture(w, h, std::vector<std::uint32_t>(std::size_t(w) * h));
  for (std::uint32_t& v : p.pixels) v = palette[r.below(colours)];
  return p;
}

core::Image32 run(const core::Image32& src, int item, int type = 0, bool background = false, std::uint32_t bg = 0) {
  ExtenderSpec spec;
  spec.item = item;
  spec.type = type;
  spec.background = background;
  spec.bg = bg;
  fx::SeededRandom r(1);
  return imaging::extend(src, fx::Mode(), spec, r, {});
}

// Scale2x and Scale3x as the public description states them: with B above, D left, F right and H
// below E (A, C, G, I the corners). Past the edge the program's enlargers see the centre pixel
// itself (for the orthogonal neighbours that is the edge repeated outward).
std::uint32_t px(const core::Image32& p, int x, int y, int cx, int cy) {
  const bool inside = x >= 0 && y >= 0 && x < p.width && y < p.height;
  return inside ? p.at(x, y) : p.at(cx, cy);
}

// With a background colour bg: a pixel of that colour is a plain block, and the neighbours still
// to come (right F, below H, below right I) of that colour count as the centre.
struct Background {
  bool on = false;
  std::uint32_t bg = 0;
  std::uint32_t operator()(std::uint32_t v, std::uint32_t centre) const { return on && v == bg ? centre : v; }
};

core::Image32 reference_scale2x(const core::Image32& p, Background k = {}) {
  core::Image32 out = picture(2 * p.width, 2 * p.height, std::vector<std::uint32_t>(4 * p.pixels.size()));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t B = px(p, x, y - 1, x, y), D = px(p, x - 1, y, x, y), E = px(p, x, y, x, y),
                          F = k(px(p, x + 1, y, x, y), E), H = k(px(p, x, y + 1, x, y), E);
      std::uint32_t E0 = E, E1 = E, E2 = E, E3 = E;
      if (B != H && D != F && !(k.on && E == k.bg)) {
        E0 = D == B ? D : E;
        E1 = B == F ? F : E;
        E2 = D == H ? D : E;
        E3 = H == F ? F : E;
      }
      out.at(2 * x, 2 * y) = E0, out.at(2 * x + 1, 2 * y) = E1;
      out.at(2 * x, 2 * y + 1) = E2, out.at(2 * x + 1, 2 * y + 1) = E3;
    }
  return out;
}

core::Image32 reference_scale3x(const core::Image32& p, Background k = {}) {
  core::Image32 out = picture(3 * p.width, 3 * p.height, std::vector<std::uint32_t>(9 * p.pixels.size()));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t A = px(p, x - 1, y - 1, x, y), B = px(p, x, y - 1, x, y), C = px(p, x + 1, y - 1, x, y),
                          D = px(p, x - 1, y, x, y), E = px(p, x, y, x, y), F = k(px(p, x + 1, y, x, y), E),
                          G = px(p, x - 1, y + 1, x, y), H = k(px(p, x, y + 1, x, y), E), I = k(px(p, x + 1, y + 1, x, y), E);
      std::uint32_t e[9] = {E, E, E, E, E, E, E, E, E};
      if (B != H && D != F && !(k.on && E == k.bg)) {
        e[0] = D == B ? D : E;
        e[1] = (D == B && E != C) || (B == F && E != A) ? B : E;
        e[2] = B == F ? F : E;
        e[3] = (D == B && E != G) || (D == H && E != A) ? D : E;
        e[5] = (B == F && E != I) || (H == F && E != C) ? F : E;
        e[6] = D == H ? D : E;
        e[7] = (D == H && E != I) || (H == F && E != G) ? H : E;
        e[8] = H == F ? F : E;
      }
      for (int k = 0; k < 9; ++k) out.at(3 * x + k % 3, 3 * y + k / 3) = e[k];
    }
  return out;
}

core::Image32 plain_copies(const core::Image32& p, int n) {
  core::Image32 out = picture(n * p.width, n * p.height, std::vector<std::uint32_t>(std::size_t(n * n) * p.pixels.size()));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.at(x, y) = p.at(x / n, y / n);
  return out;
}

}  // namespace

TEST(ExtenderKernel, AdvMameItemsEqualTheScaleReferences) {
  for (int colours : {2, 3}) {
    SCOPED_TRACE(colours);
    const core::Image32 p = random_picture(64, 64, colours, 10 + colours);
    const core::Image32 two = run(p, 7), three = run(p, 8);
    EXPECT_EQ(two.pixels, reference_scale2x(p).pixels);
    EXPECT_EQ(three.pixels, reference_scale3x(p).pixels);
    // With white as the background colour.
    const Background white{true, rgb(255, 255, 255)};
    EXPECT_EQ(run(p, 7, 0, true, white.bg).pixels, reference_scale2x(p, white).pixels);
    EXPECT_EQ(run(p, 8, 0, true, white.bg).pixels, reference_scale3x(p, white).pixels);
    EXPECT_NE(run(p, 7, 0, true, white.bg).pixels, two.pixels);
    // The references are not plain doubling on such pictures.
    EXPECT_NE(two.pixels, plain_copies(p, 2).pixels);
    EXPECT_NE(three.pixels, plain_copies(p, 3).pixels);
  }
  // Inside a checkerboard every pixel's block is plain: its four orthogonal neighbours are equal.
  core::Image32 board = picture(6, 6, std::vector<std::uint32_t>(36));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) board.at(x, y) = (x + y) % 2 ? rgb(255, 255, 255) : 0;
  const core::Image32 doubled = run(board, 7), plain = plain_copies(board, 2);
  for (int y = 2; y < 10; ++y)
    for (int x = 2; x < 10; ++x) EXPECT_EQ(doubled.at(x, y), plain.at(x, y)) << x << "," << y;
}

TEST(ExtenderKernel, OnePixelPicture) {
  const std::uint32_t c = rgb(90, 150, 210), k = 0;
  const core::Image32 one = picture(1, 1, {c});
  struct Row {
    int item, type;
    std::vector<std::uint32_t> cells;   // row by row
  };
  const Row rows[] = {
      {0, 0, {c, c, k, k}},
      {0, 1, {c, c, rgb(60, 100, 140), rgb(60, 100, 140)}},    // (C + S) 2 div 6 with S = C
      {1, 0, {c, c, c, c}},
      {2, 0, {rgb(135, 225, 255), rgb(60, 100, 140), rgb(60, 100, 140), rgb(22, 37, 52)}},
      {3, 0, {c, c, c, c}},
      {4, 0, {c, c, c, c}},
      {6, 0, std::vector<std::uint32_t>(9, c)},
      {7, 0, {c, c, c, c}},
      {8, 0, std::vector<std::uint32_t>(9, c)},
      {14, 0, {c, k, k, k}},
      {15, 0, {c, c, c, c}},
      {19, 0, {rgb(90, 0, 0), rgb(0, 150, 0), rgb(0, 0, 210), k}},
      // Mild: a (+) a = 4a div 6 and 2/3 a give 60, 100, 140 here.
      {19, 1, {rgb(90, 100, 140), rgb(60, 150, 140), rgb(60, 100, 210), rgb(60, 100, 140)}},
      {20, 0, {rgb(90, 0, 0), rgb(90, 0, 0), rgb(0, 150, 0),        //
               rgb(90, 150, 0), rgb(90, 0, 210), rgb(0, 150, 210),  //
               rgb(0, 150, 0), rgb(0, 0, 210), rgb(0, 0, 210)}},
      {20, 1, {rgb(90, 100, 140), rgb(90, 100, 140), rgb(60, 150, 140),   //
               rgb(90, 150, 140), rgb(90, 100, 210), rgb(60, 150, 210),   //
               rgb(60, 150, 140), rgb(60, 100, 210), rgb(60, 100, 210)}},
      {21, 0, {c, c, k, k}},
      {21, 1, {c, c, rgb(60, 100, 140), rgb(60, 100, 140)}},   // (3C) 2 div 9
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "item " << r.item << " type " << r.type);
    EXPECT_EQ(run(one, r.item, r.type).pixels, r.cells);
  }
}

TEST(ExtenderKernel, ScanlineDarkensTheRowBelowOrBlendsItWithTheNextPixel) {
  const std::uint32_t c = rgb(90, 150, 210), s = rgb(30, 0, 255);
  const core::Image32 column = picture(1, 2, {c, s});
  // Standard: black below each row; Mild: (C + S) 2 div 6, the last row blending with itself.
  EXPECT_EQ(run(column, 0, 0).pixels, (std::vector<std::uint32_t>{c, c, 0, 0, s, s, 0, 0}));
  const std::uint32_t mid = rgb(40, 50, 155), last = rgb(20, 0, 170);
  EXPECT_EQ(run(column, 0, 1).pixels, (std::vector<std::uint32_t>{c, c, mid, mid, s, s, last, last}));
}

TEST(ExtenderKernel, HexScanlinesFollowTheTablesByColumnParity) {
  const std::uint32_t p0 = rgb(30, 60, 90), p1 = rgb(120, 150, 180);
  const core::Image32 two = picture(2, 1, {p0, p1});
  auto mix = [](int a, int b) { return (a + b) * 2 / 6; };
  auto t = [](int a) { return a * 2 / 3; };
  // x2 Standard: column 0 even, column 1 odd.
  const core::Image32 s2 = run(two, 19, 0);
  EXPECT_EQ(s2.pixels, (std::vector<std::uint32_t>{rgb(30, 0, 0), rgb(0, 60, 0), rgb(0, 0, 180), 0,     //
                                                   rgb(0, 0, 90), 0, rgb(120, 0, 0), rgb(0, 150, 0)}));
  // x2 Mild; outside neighbours are the pixel itself, W of column 1 is p0, E of column 0 is p1.
  const core::Image32 m2 = run(two, 19, 1);
  EXPECT_EQ(m2.at(0, 0), rgb(30, t(60), mix(90, 90)));
  EXPECT_EQ(m2.at(1, 0), rgb(t(30), 60, t(180)));
  EXPECT_EQ(m2.at(0, 1), rgb(mix(30, 30), t(60), 90));
  EXPECT_EQ(m2.at(1, 1), rgb(t(120), mix(60, 60), t(90)));
  EXPECT_EQ(m2.at(2, 0), rgb(mix(120, 120), t(60), 180));
  EXPECT_EQ(m2.at(3, 0), rgb(t(120), mix(150, 150), t(180)));
  EXPECT_EQ(m2.at(2, 1), rgb(120, t(150), mix(180, 180)));
  EXPECT_EQ(m2.at(3, 1), rgb(t(120), 150, t(180)));
  // x3 Standard: rows of three cells.
  const core::Image32 s3 = run(two, 20, 0);
  const std::vector<std::uint32_t> even = {rgb(30, 0, 0), rgb(30, 0, 0), rgb(0, 60, 0),   //
                                           rgb(30, 60, 0), rgb(30, 0, 90), rgb(0, 60, 90),  // gW = g at the edge
                                           rgb(0, 60, 0), rgb(0, 0, 90), rgb(0, 0, 90)};
  const std::vector<std::uint32_t> odd = {rgb(0, 60, 0), rgb(0, 0, 180), rgb(0, 0, 180),       // gW of p0
                                          rgb(120, 60, 0), rgb(120, 0, 180), rgb(0, 150, 180),
                                          rgb(120, 0, 0), rgb(120, 0, 0), rgb(0, 150, 0)};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(s3.at(k % 3, k / 3), even[k]) << "even " << k;
    EXPECT_EQ(s3.at(3 + k % 3, k / 3), odd[k]) << "odd " << k;
  }
  // x3 Mild, two cells that read the neighbours.
  const core::Image32 m3 = run(two, 20, 1);
  EXPECT_EQ(m3.at(2, 1), rgb(mix(30, 120), 60, 90));            // (r (+) rE, g, b)
  EXPECT_EQ(m3.at(3, 0), rgb(mix(120, 120), 60, t(180)));       // (r (+) rN, gW, 2/3 b)
}

TEST(ExtenderKernel, BackgroundCountsOnlyBelowAndRightAsTheOwnColour) {
  const std::uint32_t a = rgb(250, 0, 0), bg = rgb(0, 0, 250);
  // A pixel with the background to its right: Sharp's corner rule sees E as C.
  //   bg bg bg        column 1 row 1 is a; its right neighbour bg counts as a.
  //   bg a  bg
  const core::Image32 p = picture(3, 2, {bg, bg, bg, bg, a, bg});
  const core::Image32 plain = run(p, 3), masked = run(p, 3, 0, true, bg);
  // Background pixels stay plain blocks.
  for (int x : {0, 1}) EXPECT_EQ(masked.at(x, 0), bg);
  EXPECT_EQ(masked.at(4, 0), bg);
  // Without the rule, S, SW and SE (outside) are its only equal neighbours: the corner rule
  // gives TL = N = W = bg. With it, E counts as a too: four equal neighbours, a plain block.
  EXPECT_EQ(plain.at(2, 2), bg);
  EXPECT_EQ(plain.at(3, 3), a);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(masked.at(2 + k % 2, 2 + k / 2), a) << k;
  // Scale2x: the background to the right no longer counts as a different colour.
  const core::Image32 q = picture(2, 2, {bg, bg, a, bg});
  EXPECT_NE(run(q, 7).pixels, run(q, 7, 0, true, bg).pixels);
}

TEST(ExtenderKernel, PixelBufferTilesTheClipboardWhereTheForegroundIs) {
  const std::uint32_t fc = 7, bc = 9;
  const core::Image32 src = picture(2, 1, {fc, 5});
  const core::Image32 cb = picture(3, 2, {1, 2, 3, 4, 5, 6});
  ExtenderSpec spec;
  spec.item = 16;
  spec.clipboard = &cb;
  spec.wfc = fc;
  spec.wbc = bc;
  fx::SeededRandom r(1);
  const core::Image32 out = imaging::extend(src, fx::Mode(), spec, r, {});
  ASSERT_EQ(out.width, 6);
  ASSERT_EQ(out.height, 2);
  EXPECT_EQ(out.pixels, (std::vector<std::uint32_t>{1, 2, 3, bc, bc, bc, 4, 5, 6, bc, bc, bc}));
}
