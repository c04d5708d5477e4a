// src/imaging/rainbow_tables.h: the palette window's spectrum tables and the small routines they are
// built from: the hue ring and the window's UNI mapping by truncation.
#pragma once
#include <array>
#include <cstdint>

namespace imaging {
// Colour at position ch of a hue ring of lh steps: red, green, blue each 0..255.
std::array<int, 3> hue_ring(int ch, int lh);
// Grey of position ch of the grey bar: up to 127 as it stands, then climbing to 254.
constexpr int grey_level(int ch) { return ch < 128 ? ch : 128 + 127 * (ch - 128) / 128; }
// Tone t of a hue: from black up to the hue at 128, then toward white.
std::array<int, 3> tone_of(int r, int g, int b, int t);
}  // namespace imaging

namespace Unit3 {
// Sets rh, gh, bh to the colour at position ch of a hue ring of lh steps.
void DoColor(int ch, int lh);
// 24-bit: the colour integer of (rrp, ggp, bbp); 8-bit: its UNI index by truncation.
int GetUniCol(bool OldMode, int pale, int rrp, int ggp, int bbp);
// 8-bit: the colour of entry num of the window's palette; otherwise num itself.
int GetPalCol(bool OldMode, int num);
}  // namespace Unit3

namespace Unit1 {
// Resets the spectrum positions, copies the palette into the palette window and rebuilds the
// spectrum tables for the current palette and UNI size.
void Recre2();
}  // namespace Unit1
