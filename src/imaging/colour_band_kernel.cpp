// src/imaging/colour_band_kernel.cpp: the hue ring, tone and grey ramps and their tables.
#include "imaging/colour_band_kernel.h"

#include <algorithm>

#include "core/image.h"
#include "core/uni_palette.h"

namespace imaging {

std::array<int, 3> hue_ring(int ch, int lh) {
  // Length of one of six sectors, in each of which a single channel rises or falls. It is a
  // divisor, so lh must be at least 6.
  const int a = lh / 6;
  int r, g, b;
  // With lh = 256, a is 42, and position 21 gives red 255, green 21 * 255 / 42 = 127, blue 0.
  if (ch < a) r = 255, g = ch * 255 / a, b = 0;
  else if (ch < lh / 3) r = (2 * a - ch) * 255 / a, g = 255, b = 0;
  else if (ch < lh / 2) r = 0, g = 255, b = (ch - lh / 3) * 255 / a;
  else if (ch < 2 * lh / 3) r = 0, g = (a + lh / 2 - ch) * 255 / a, b = 255;
  else if (ch < 5 * lh / 6) r = (ch - 2 * lh / 3) * 255 / a, g = 0, b = 255;
  else r = 255, g = 0, b = (a + 5 * lh / 6 - ch) * 255 / a;
  // Positions outside the ring drive a ramp below 0; clamped, they stay at red.
  return {std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)};
}

std::array<int, 3> tone_of(int r, int g, int b, int t) {
  // A channel of 200 becomes 100 at t = 64 and 227 at t = 192. At t = 255 a channel of 0 reaches
  // only 252, just short of white.
  if (t < 128) return {r * t / 128, g * t / 128, b * t / 128};
  const int c = t - 128;
  return {r + (255 - r) * c / 128, g + (255 - g) * c / 128, b + (255 - b) * c / 128};
}

void build_spectrum_tables(const std::array<std::uint8_t, 768>& pal, int size_code, const SpectrumTables& t) {
  const auto plain = [](const std::array<int, 3>& c) { return std::int32_t(core::rgb(c[0], c[1], c[2])); };
  const auto snapped = [&](const std::array<int, 3>& c) {
    // The index counts palette entries of three bytes, hence the factor 3.
    const int i = core::uni_index_simple(c[0], c[1], c[2], size_code);
    return std::int32_t(core::rgb(pal[std::size_t(3 * i)], pal[std::size_t(3 * i + 1)], pal[std::size_t(3 * i + 2)]));
  };
  for (int ch = 0; ch < 256; ++ch) {
    const std::array<int, 3> hue = hue_ring(ch, 256);
    t.sh[std::size_t(ch)] = plain(hue);
    t.sho[std::size_t(ch)] = snapped(hue);
    const int v = grey_level(ch);
    t.sg[std::size_t(ch)] = plain({v, v, v});
    t.sgo[std::size_t(ch)] = snapped({v, v, v});
    for (int tone = 0; tone < 256; ++tone) {
      const std::array<int, 3> c = tone_of(hue[0], hue[1], hue[2], tone);
      // Each hue owns 256 consecutive entries: hue 2, tone 5 is entry 517.
      t.ss[std::size_t(ch * 256 + tone)] = plain(c);
      t.sso[std::size_t(ch * 256 + tone)] = snapped(c);
    }
  }
}

}  // namespace imaging
