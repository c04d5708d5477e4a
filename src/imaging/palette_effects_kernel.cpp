// src/imaging/palette_effects_kernel.cpp: palette effects over plain palettes and pictures.
#include "imaging/palette_effects_kernel.h"

#include <algorithm>
#include <cmath>

#include "core/pascal.h"
#include "core/uni_palette.h"

namespace imaging {

namespace {

// i is an entry number 0..255, not a byte offset. The values are cut to a byte, so callers must
// keep them within 0..255.
void put(Rgb768& pal, int i, int r, int g, int b) {
  pal[std::size_t(3 * i)] = std::uint8_t(r);
  pal[std::size_t(3 * i + 1)] = std::uint8_t(g);
  pal[std::size_t(3 * i + 2)] = std::uint8_t(b);
}

struct Keys {
  long double k1 = 0, k2 = 0, k3 = 0;
};

// The later keys count only when the earlier ones are equal. Fully equal keys give false, which is
// what keeps ties in place in colour_order.
bool greater(const Keys& a, const Keys& b) {
  if (a.k1 != b.k1) return a.k1 > b.k1;
  if (a.k2 != b.k2) return a.k2 > b.k2;
  return a.k3 > b.k3;
}

// Hue 0 <= h < 6 by the largest channel (red, then green, then blue on ties); 0 for greys.
long double hue(int r, int g, int b) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  if (mx == mn) return 0;
  const long double d = mx - mn;
  long double h;
  if (r >= g && r >= b) h = (g - b) / d;
  else if (g >= b) h = 2 + (b - r) / d;
  else h = 4 + (r - g) / d;
  // Only the red branch can go negative, when blue exceeds green: (255, 0, 128) gives about -0.5,
  // which becomes 5.5.
  return h < 0 ? h + 6 : h;
}

Keys keys_of(std::uint32_t c, int k, int last, ColourOrder how, int shift, const std::function<int()>& random_key) {
  const int r = core::red_of(c), g = core::green_of(c), b = core::blue_of(c);
  const long double length = std::sqrt(static_cast<long double>(r * r + g * g + b * b));
  const long double h = hue(r, g, b);
  switch (how) {
    case ColourOrder::DarkToLight: return {length, h, 0};
    // Only the length is negated, so colours of equal length still follow rising hue.
    case ColourOrder::LightToDark: return {-length, h, 0};
    // Greys share hue 0 with pure red. Taking 766 off their sum, which is at most 765, makes it
    // negative, so they come first, from black at -766 to white at -1.
    case ColourOrder::Spectrum: return {h, static_cast<long double>(r + g + b - (r == g && g == b ? 766 : 0)), 0};
    case ColourOrder::Saturation:
      return {static_cast<long double>(std::max({r, g, b}) - std::min({r, g, b})), h, length};
    // With four colours and a shift of 1 the keys are 1, 2, 3, 0, so the last colour moves to the
    // front and the others one place on.
    case ColourOrder::Rotation: return {static_cast<long double>(core::floored_mod(k + shift, last + 1)), 0, 0};
    case ColourOrder::Mirror: return {static_cast<long double>(last - k), 0, 0};
    // Without a generator every key is 0 and the order stays as it was.
    case ColourOrder::RandomMix: return {static_cast<long double>(random_key ? random_key() : 0), 0, 0};
  }
  return {};
}

}  // namespace

// The grid is 16 entries wide: index 35 is column 3, row 2. Both corners of the block belong to
// it.
bool GridBlock::contains(int index) const {
  const int col = index % 16, row = index / 16;
  return index >= 0 && index < 256 && col >= x1 && col <= x2 && row >= y1 && row <= y2;
}

void set_uni_palette(Rgb768& pal, int item) {
  const core::UniBits bits = core::uni_bits(item);
  const long double kr = (1 << bits.r) - 1, kg = (1 << bits.g) - 1, kb = (1 << bits.b) - 1;
  const int count = 1 << (bits.r + bits.g + bits.b);
  // Entries from count on stay black.
  pal.fill(0);
  for (int q = 0; q < count; ++q) {
    // The index itself holds the levels, red in the top bits and blue in the lowest. With 3, 3 and
    // 2 bits, q = 183 splits into 5, 5 and 3, which gives the colour (182, 182, 255).
    const int lr = q >> (bits.g + bits.b), lg = (q & ((1 << (bits.g + bits.b)) - 1)) >> bits.b,
              lb = q & ((1 << bits.b) - 1);
    put(pal, q, int(core::Floor(255 / kr * lr)), int(core::Floor(255 / kg * lg)), int(core::Floor(255 / kb * lb)));
  }
}

void fill_block(Rgb768& pal, const GridBlock& b, std::uint32_t colour) {
  for (int k = 0; k < b.count(); ++k) put(pal, b.entry(k), core::red_of(colour), core::green_of(colour), core::blue_of(colour));
}

void gradient_block(Rgb768& pal, const GridBlock& b, std::uint32_t from, std::uint32_t to) {
  const int n = b.count();
  // A single entry has no second end, and the step below would divide by n - 1 = 0.
  if (n == 1) {
    fill_block(pal, b, from);
    return;
  }
  // The first entry is exactly a and the last exactly z: 0 to 255 over four entries gives 0, 85,
  // 170, 255. Values in between are rounded down.
  const auto step = [n](int a, int z, int k) { return int(core::Floor(a + static_cast<long double>((z - a) * k) / (n - 1))); };
  for (int k = 0; k < n; ++k)
    put(pal, b.entry(k), step(core::red_of(from), core::red_of(to), k), step(core::green_of(from), core::green_of(to), k),
        step(core::blue_of(from), core::blue_of(to), k));
}

core::Image32 palette_picture(const Rgb768& pal) {
  core::Image32 pic;
  pic.width = pic.height = 16;
  pic.pixels.resize(256);
  for (int m = 0; m < 256; ++m) pic.pixels[std::size_t(m)] = core::rgb(pal[std::size_t(3 * m)], pal[std::size_t(3 * m + 1)], pal[std::size_t(3 * m + 2)]);
  return pic;
}

PaletteImport palette_from_picture(const core::Image32& pic) {
  PaletteImport r;
  // The pixel count is multiplied as size_t, so large dimensions do not overflow int. A picture
  // with too few pixels is turned down before any is read.
  if (pic.width <= 0 || pic.height <= 0 || pic.pixels.size() < std::size_t(pic.width) * std::size_t(pic.height)) return r;
  r.ok = true;
  for (int m = 0; m < 256; ++m) {
    // The pixels are taken row by row at the picture's own width. A 16 wide picture gives entry 35
    // from (3, 2), while one 256 or more wide is read from its top row alone.
    const int x = m % pic.width, y = m / pic.width;
    // Mended: a row below the picture is never read; its entry stays black.
    if (y >= pic.height) {
      // An 8 by 8 picture fills entries 0..63 and is still ok, but not complete.
      r.complete = false;
      continue;
    }
    const std::uint32_t c = pic.at(x, y);
    put(r.pal, m, core::red_of(c), core::green_of(c), core::blue_of(c));
  }
  return r;
}

// The result lists old positions: order[p] is where the colour that now belongs at place p stood
// before.
std::vector<int> colour_order(const std::vector<std::uint32_t>& colours, ColourOrder how, int shift,
                              const std::function<int()>& random_key) {
  const int n = int(colours.size());
  std::vector<Keys> keys(colours.size());
  std::vector<int> order(colours.size());
  for (int k = 0; k < n; ++k) {
    // The keys are worked out once, before sorting. Random keys drawn anew at each comparison
    // would give no consistent order.
    keys[std::size_t(k)] = keys_of(colours[std::size_t(k)], k, n - 1, how, shift, random_key);
    order[std::size_t(k)] = k;
  }
  // Bubble sort: neighbours change places only when the left one is greater, so ties keep order.
  for (int end = n - 1; end > 0; --end)
    for (int p = 0; p < end; ++p)
      if (greater(keys[std::size_t(p)], keys[std::size_t(p + 1)])) {
        // A key and its position must move together, or later comparisons would use another
        // colour's key.
        std::swap(keys[std::size_t(p)], keys[std::size_t(p + 1)]);
        std::swap(order[std::size_t(p)], order[std::size_t(p + 1)]);
      }
  return order;
}

// Maps each old palette index to its new one, so that pixels can follow their colours. For a block
// of entries 10 and 11 with order {1, 0}, 11 maps to 10 and 10 to 11; indexes outside the block
// map to themselves. order must hold positions within the block.
std::array<std::uint8_t, 256> index_map(const GridBlock& b, const std::vector<int>& order) {
  std::array<std::uint8_t, 256> map{};
  for (int i = 0; i < 256; ++i) map[std::size_t(i)] = std::uint8_t(i);
  for (int p = 0; p < int(order.size()); ++p) map[std::size_t(b.entry(order[std::size_t(p)]))] = std::uint8_t(b.entry(p));
  return map;
}

}  // namespace imaging
