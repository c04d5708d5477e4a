// Palette effects on plain palettes: fills and gradients over grid blocks, UNI palettes, the
// palette as a picture and back, and the colour orders with the index map that keeps a picture.
#include "imaging/palette_effects_kernel.h"

#include <gtest/gtest.h>

#include <numeric>

#include "core/uni_palette.h"

namespace {

using imaging::ColourOrder;
using imaging::GridBlock;
using imaging::Rgb768;

std::uint32_t entry(const Rgb768& p, int n) {
  return core::rgb(p[std::size_t(3 * n)], p[std::size_t(3 * n + 1)], p[std::size_t(3 * n + 2)]);
}

// Hands colour_order an empty random source, so it suits orders that draw no keys; the RandomMix
// check calls colour_order itself. Element k of the result is the old position of the colour that
// ends up at k.
std::vector<int> order_of(const std::vector<std::uint32_t>& colours, ColourOrder how, int shift = 0) {
  return imaging::colour_order(colours, how, shift, {});
}

}  // namespace

TEST(PaletteEffects, GradientOverARowAndOneEntry) {
  Rgb768 p{};
  // The corners are left, top, right, bottom, all inclusive: row 3 is entries 48 to 63. Sixteen
  // entries make 15 steps, and 255 / 15 = 17 exactly, so rounding plays no part here.
  imaging::gradient_block(p, GridBlock{0, 3, 15, 3}, core::rgb(0, 0, 0), core::rgb(255, 255, 255));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(entry(p, 48 + k), core::rgb(17 * k, 17 * k, 17 * k)) << k;
  EXPECT_EQ(entry(p, 47), 0u);
  // Three entries: the middle one takes the floor of the half way, falling or rising.
  imaging::gradient_block(p, GridBlock{0, 0, 2, 0}, core::rgb(200, 0, 10), core::rgb(0, 9, 0));
  EXPECT_EQ(entry(p, 1), core::rgb(100, 4, 5));
  // A block of one entry has no step to divide by and takes the first colour; cell (5, 5) is entry
  // 5 * 16 + 5 = 85.
  imaging::gradient_block(p, GridBlock{5, 5, 5, 5}, core::rgb(1, 2, 3), core::rgb(200, 200, 200));
  EXPECT_EQ(entry(p, 85), core::rgb(1, 2, 3));
}

TEST(PaletteEffects, BlocksRunRowByRow) {
  const GridBlock b{14, 2, 15, 4};
  EXPECT_EQ(b.count(), 6);
  const int want[] = {46, 47, 62, 63, 78, 79};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(b.entry(k), want[k]);
  EXPECT_TRUE(b.contains(63));
  // 61 is column 13 of row 3: its number lies between 47 and 62, yet it is outside, so a test on
  // the number range alone would fail here. 95 is column 15, one row below the block.
  EXPECT_FALSE(b.contains(61));
  EXPECT_FALSE(b.contains(95));
  Rgb768 p{};
  imaging::fill_block(p, b, core::rgb(9, 8, 7));
  for (int n = 0; n < 256; ++n) EXPECT_EQ(entry(p, n), b.contains(n) ? core::rgb(9, 8, 7) : 0u) << n;
}

TEST(PaletteEffects, UniPalettesFollowTheUniRuleAndLeaveTheRestBlack) {
  for (int item = 0; item < 6; ++item) {
    SCOPED_TRACE(item);
    Rgb768 p;
    // Starts from a value that is not black, so a byte that set_uni_palette leaves unwritten shows
    // up in the comparison with want.
    p.fill(77);
    imaging::set_uni_palette(p, item);
    core::Palette768 want{};
    core::fill_uni_palette(want, item);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(int(p[std::size_t(i)]), want[std::size_t(i)]) << i;
  }
  Rgb768 p{};
  imaging::set_uni_palette(p, 5);
  EXPECT_EQ(entry(p, 7), core::rgb(255, 255, 255));
  for (int n = 8; n < 256; ++n) ASSERT_EQ(entry(p, n), 0u) << n;
}

TEST(PaletteEffects, PictureRoundTripAndPicturesOfOtherShapes) {
  Rgb768 p;
  for (int i = 0; i < 768; ++i) p[std::size_t(i)] = std::uint8_t(i * 7 + 3);
  const core::Image32 pic = imaging::palette_picture(p);
  ASSERT_EQ(pic.width, 16);
  ASSERT_EQ(pic.height, 16);
  EXPECT_EQ(pic.at(3, 2), entry(p, 35));
  const imaging::PaletteImport back = imaging::palette_from_picture(pic);
  EXPECT_TRUE(back.ok);
  EXPECT_TRUE(back.complete);
  EXPECT_EQ(back.pal, p);

  // 256 pixels in one row also make a complete palette, so the 16 by 16 shape is not required.
  // Pixel k holds the value k, which makes entry 200 read back as 200.
  core::Image32 strip{256, 1, std::vector<std::uint32_t>(256), {}};
  std::iota(strip.pixels.begin(), strip.pixels.end(), 0u);
  const imaging::PaletteImport s = imaging::palette_from_picture(strip);
  EXPECT_TRUE(s.complete);
  EXPECT_EQ(entry(s.pal, 200), 200u);

  // 10 x 10: entries 0..99 from the picture, the rest black, and the import is incomplete.
  core::Image32 small{10, 10, std::vector<std::uint32_t>(100), {}};
  for (int i = 0; i < 100; ++i) small.pixels[std::size_t(i)] = core::rgb(i + 1, 2, 3);
  const imaging::PaletteImport r = imaging::palette_from_picture(small);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(entry(r.pal, 37), core::rgb(38, 2, 3));   // column 7, row 3
  for (int n = 100; n < 256; ++n) ASSERT_EQ(entry(r.pal, n), 0u) << n;

  EXPECT_FALSE(imaging::palette_from_picture(core::Image32{}).ok);
}

TEST(PaletteEffects, RotationAndMirror) {
  const std::vector<std::uint32_t> abcd{11, 22, 33, 44};
  struct Row {
    ColourOrder how;
    int shift;
    std::vector<int> order;
  };
  // Position k receives the colour from (k - shift) mod 4: with shift 1, k = 0 gives -1 mod 4 = 3,
  // so D leads. Shift 3 gives 1 for k = 0 and therefore matches shift -1.
  const Row rows[] = {{ColourOrder::Rotation, 1, {3, 0, 1, 2}},   // D, A, B, C
                      {ColourOrder::Rotation, -1, {1, 2, 3, 0}},  // B, C, D, A
                      {ColourOrder::Rotation, 3, {1, 2, 3, 0}},
                      {ColourOrder::Mirror, 0, {3, 2, 1, 0}}};
  for (const Row& r : rows) EXPECT_EQ(order_of(abcd, r.how, r.shift), r.order) << r.shift;
}

TEST(PaletteEffects, DarkToLightOnTheEightColourUniPalette) {
  Rgb768 p{};
  imaging::set_uni_palette(p, 5);
  std::vector<std::uint32_t> colours;
  for (int n = 0; n < 8; ++n) colours.push_back(entry(p, n));
  std::vector<std::uint32_t> sorted;
  for (int k : order_of(colours, ColourOrder::DarkToLight)) sorted.push_back(colours[std::size_t(k)]);
  // The wanted list climbs by channel sum, 0, 255, 510, 765, and colours of equal sum stand by
  // rising hue: red 0, green 120, blue 240, then yellow 60, cyan 180, magenta 300.
  const std::vector<std::uint32_t> want{core::rgb(0, 0, 0),     core::rgb(255, 0, 0),   core::rgb(0, 255, 0),
                                        core::rgb(0, 0, 255),   core::rgb(255, 255, 0), core::rgb(0, 255, 255),
                                        core::rgb(255, 0, 255), core::rgb(255, 255, 255)};
  EXPECT_EQ(sorted, want);
  // Light to dark: white first, then the secondaries and primaries by hue, black last.
  const std::vector<int> back = order_of(colours, ColourOrder::LightToDark);
  EXPECT_EQ(colours[std::size_t(back.front())], core::rgb(255, 255, 255));
  EXPECT_EQ(colours[std::size_t(back[1])], core::rgb(255, 255, 0));
  EXPECT_EQ(colours[std::size_t(back.back())], 0u);
}

TEST(PaletteEffects, SpectrumSaturationAndTiesKeepTheirOrder) {
  // Saturation here is the largest channel minus the smallest, 255 - 200 = 55 for pink. A ratio to
  // the largest channel would tie dark red with blue and red.
  const std::uint32_t red = core::rgb(255, 0, 0), dark_red = core::rgb(100, 0, 0), grey = core::rgb(90, 90, 90),
                      white = core::rgb(255, 255, 255), blue = core::rgb(0, 0, 200), pink = core::rgb(255, 200, 200);
  // By spectrum: greys (darkest first) before the reds of hue 0, then by hue.
  EXPECT_EQ(order_of({red, white, blue, grey, dark_red}, ColourOrder::Spectrum), (std::vector<int>{3, 1, 4, 0, 2}));
  // By saturation: grey (0), pink (55), dark red (100), blue (200), red (255).
  EXPECT_EQ(order_of({red, grey, blue, pink, dark_red}, ColourOrder::Saturation), (std::vector<int>{1, 3, 4, 2, 0}));
  // Equal colours and equal random keys stay in their order.
  EXPECT_EQ(order_of({red, blue, red, blue}, ColourOrder::DarkToLight), (std::vector<int>{1, 3, 0, 2}));
  // Key 1 belongs to positions 1 and 3, key 5 to 0 and 2, which gives 1, 3, 0, 2 when ties hold.
  // The table has four keys, so colour_order may draw at most one per colour.
  const int keys[] = {5, 1, 5, 1};
  int next = 0;
  EXPECT_EQ(imaging::colour_order({1, 2, 3, 4}, ColourOrder::RandomMix, 0, [&] { return keys[next++]; }),
            (std::vector<int>{1, 3, 0, 2}));
}

TEST(PaletteEffects, IndexMapFollowsEveryColourToItsNewCell) {
  Rgb768 p;
  // 251 is prime, so 37 * i runs through 251 consecutive bytes without a repeat and the twelve
  // entries of the block all differ. With equal entries a wrong map could still show the right
  // colour.
  for (int i = 0; i < 768; ++i) p[std::size_t(i)] = std::uint8_t((i * 37) % 251);
  const GridBlock b{2, 1, 5, 3};
  std::vector<std::uint32_t> colours;
  for (int k = 0; k < b.count(); ++k) colours.push_back(entry(p, b.entry(k)));
  const std::vector<int> order = order_of(colours, ColourOrder::Saturation);
  Rgb768 q = p;
  for (int k = 0; k < b.count(); ++k) {
    const std::uint32_t c = colours[std::size_t(order[std::size_t(k)])];
    const int n = b.entry(k);
    q[std::size_t(3 * n)] = core::red_of(c), q[std::size_t(3 * n + 1)] = core::green_of(c), q[std::size_t(3 * n + 2)] = core::blue_of(c);
  }
  // order tells which old position feeds a new one; the map must go the other way, from a pixel's
  // old index to its new one. Looking that up in q must give the colour the pixel had in p.
  const std::array<std::uint8_t, 256> map = imaging::index_map(b, order);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(entry(q, map[std::size_t(i)]), entry(p, i)) << i;   // every pixel keeps its colour
    if (!b.contains(i)) {
      ASSERT_EQ(map[std::size_t(i)], i);
    }
  }
}
