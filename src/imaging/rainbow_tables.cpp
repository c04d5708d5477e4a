// src/imaging/rainbow_tables.cpp: hue ring, tone and grey ramps, and their rebuild for the palette window.
#include "imaging/rainbow_tables.h"

#include <algorithm>

#include "core/uni_palette.h"
#include "canvas/unit1_globals.h"
#include "imaging/unit3_globals.h"
#include "text/unit11.h"
#include "platform/types.h"

namespace imaging {

std::array<int, 3> hue_ring(int ch, int lh) {
  const int a = lh / 6;
  int r, g, b;
  if (ch < a) r = 255, g = ch * 255 / a, b = 0;
  else if (ch < lh / 3) r = (2 * a - ch) * 255 / a, g = 255, b = 0;
  else if (ch < lh / 2) r = 0, g = 255, b = (ch - lh / 3) * 255 / a;
  else if (ch < 2 * lh / 3) r = 0, g = (a + lh / 2 - ch) * 255 / a, b = 255;
  else if (ch < 5 * lh / 6) r = (ch - 2 * lh / 3) * 255 / a, g = 0, b = 255;
  else r = 255, g = 0, b = (a + 5 * lh / 6 - ch) * 255 / a;
  return {std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)};
}

std::array<int, 3> tone_of(int r, int g, int b, int t) {
  if (t < 128) return {r * t / 128, g * t / 128, b * t / 128};
  const int c = t - 128;
  return {r + (255 - r) * c / 128, g + (255 - g) * c / 128, b + (255 - b) * c / 128};
}

}  // namespace imaging

namespace Unit3 {

void DoColor(int ch, int lh) {
  const std::array<int, 3> c = imaging::hue_ring(ch, lh);
  rh = c[0], gh = c[1], bh = c[2];
}

int GetUniCol(bool OldMode, int pale, int rrp, int ggp, int bbp) {
  if (!OldMode) return RGB(rrp, ggp, bbp);
  return core::uni_index_simple(rrp, ggp, bbp, Unit1::unipalcc);
}

int GetPalCol(bool OldMode, int num) {
  if (!OldMode) return num;
  const int i = num & 255;
  return RGB(Palette[3 * i], Palette[3 * i + 1], Palette[3 * i + 2]);
}

}  // namespace Unit3

namespace Unit1 {

void Recre2() {
  Unit11::firshow = true;
  Unit3::fch = Unit3::bch = 0;
  Unit3::fcs = Unit3::bcs = 128;
  Unit3::fcm = Unit3::bcm = 0;
  Unit3::specb = 0;
  for (int i = 0; i < 768; ++i) Unit3::Palette[i] = std::uint8_t(Palette[i]);
  auto snapped = [](const std::array<int, 3>& c) {
    return Unit3::GetPalCol(true, Unit3::GetUniCol(true, 0, c[0], c[1], c[2]));
  };
  for (int ch = 0; ch < 256; ++ch) {
    Unit3::DoColor(ch, 256);
    const std::array<int, 3> hue{Unit3::rh, Unit3::gh, Unit3::bh};
    Unit3::SH[ch] = RGB(hue[0], hue[1], hue[2]);
    Unit3::SHO[ch] = snapped(hue);
    const int v = imaging::grey_level(ch);
    Unit3::SG[ch] = RGB(v, v, v);
    Unit3::SGO[ch] = snapped({v, v, v});
    for (int t = 0; t < 256; ++t) {
      const std::array<int, 3> c = imaging::tone_of(hue[0], hue[1], hue[2], t);
      Unit3::SS[ch * 256 + t] = RGB(c[0], c[1], c[2]);
      Unit3::SSO[ch * 256 + t] = snapped(c);
    }
  }
}

}  // namespace Unit1
