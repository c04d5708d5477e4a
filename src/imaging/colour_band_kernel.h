// src/imaging/colour_band_kernel.h: the colours of the palette window's spectrum page: the hue ring,
// the tone ramp of a hue, the grey ramp, and the six tables built from them for a palette.
// Pure code: no Qt, no forms, no Unit globals.
#pragma once
#include <array>
#include <cstdint>

namespace imaging {

// Colour at position ch of a hue ring of lh steps: red, green, blue each 0..255.
std::array<int, 3> hue_ring(int ch, int lh);
// Grey of position ch of the grey bar: up to 127 as it stands, then climbing to 254.
constexpr int grey_level(int ch) { return ch < 128 ? ch : 128 + 127 * (ch - 128) / 128; }
static_assert(grey_level(255) == 254 && grey_level(128) == 128 && grey_level(129) == 128);
// Tone t of a hue: from black up to the hue at 128, then toward white.
std::array<int, 3> tone_of(int r, int g, int b, int t);

// The tables, colour integers 0x00BBGGRR: hue ring, tone ramps (hue x 256 + tone) and grey ramp,
// plain and snapped (the palette's colour at the UNI index, by truncation, of the plain colour).
struct SpectrumTables {
  std::array<std::int32_t, 256>& sh;
  std::array<std::int32_t, 256>& sho;
  std::array<std::int32_t, 65536>& ss;
  std::array<std::int32_t, 65536>& sso;
  std::array<std::int32_t, 256>& sg;
  std::array<std::int32_t, 256>& sgo;
};

// Fills the six tables for palette pal (red, green, blue per entry) and UNI size code 0..5.
void build_spectrum_tables(const std::array<std::uint8_t, 768>& pal, int size_code, const SpectrumTables& t);

}  // namespace imaging
