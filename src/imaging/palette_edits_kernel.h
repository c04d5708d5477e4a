// src/imaging/palette_edits_kernel.h: the arithmetic of the palette window's colour edits: the RGB
// sliders and steps, mixing, grey, inverse, the distance of two colours and the rows of the
// spectrum page. Pure code; colours are red, green, blue 0..255.
#pragma once
#include <array>
#include <cstdint>

namespace imaging {

using Rgb = std::array<int, 3>;

constexpr Rgb rgb_of(std::uint32_t c) { return {int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)}; }
constexpr std::uint32_t colour_of(const Rgb& c) {
  return std::uint32_t(c[0] & 255) | std::uint32_t(c[1] & 255) << 8 | std::uint32_t(c[2] & 255) << 16;
}

// Width of the FC sliders, which all six sliders take as theirs.
inline constexpr int kSliderWidth = 254;

// Value 0..255 of a click at X on a slider: X + 2 held to 1..253, then (X' - 1) * 255 div 252.
constexpr int slider_value(int x) {
  const int xs = x + 2 < 1 ? 1 : (x + 2 > kSliderWidth - 1 ? kSliderWidth - 1 : x + 2);
  return (xs - 1) * 255 / (kSliderWidth - 2);
}
static_assert(slider_value(0) == 1 && slider_value(-2) == 0 && slider_value(251) == 255);

// Channel `channel` moved by s: down (left) not below 0 or up not above 255.
Rgb step_channel(Rgb c, int channel, int s, bool up);

// The proportional step: down moves the largest non-zero channel by s (ties: red, green, blue) and
// the others in proportion toward 0; up does the same on 255 - c, toward white. Black going down
// and white going up stay.
Rgb step_proportional(Rgb c, int s, bool up);

constexpr Rgb mix(const Rgb& a, const Rgb& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}; }
constexpr Rgb grey_of(const Rgb& c) {
  const int v = (c[0] + c[1] + c[2]) / 3;
  return {v, v, v};
}
constexpr Rgb inverse(const Rgb& c) { return {255 - c[0], 255 - c[1], 255 - c[2]}; }

// Distance of two colours in tenths, cut off: floor(10 * sqrt(dr^2 + dg^2 + db^2)).
int distance_tenths(const Rgb& a, const Rgb& b);

// The spectrum row that a point at height y hits on an image whose bars take h = height - 50
// pixels: 0 FC hue, 1 BC hue, 2 FC tone, 3 BC tone, 4 FC grey, 5 BC grey; -1 between the rows.
int spectrum_row(int y, int h);

}  // namespace imaging
