// src/imaging/rainbow_tables.h: the palette window's routines over the spectrum tables: the hue
// ring into Unit3::rh, gh, bh, the window's UNI mapping by truncation, its palette colours, and
// the rebuild of the tables (the colours themselves: colour_band_kernel.h).
#pragma once

namespace Unit3 {
// Sets rh, gh, bh to the colour at position ch of a hue ring of lh steps.
void DoColor(int ch, int lh);
// 24-bit: the colour integer of (rrp, ggp, bbp); 8-bit: its UNI index by truncation. pale is 0 at
// every call (truncation).
int GetUniCol(bool OldMode, int pale, int rrp, int ggp, int bbp);
// 8-bit: the colour of entry num of the window's palette; otherwise num itself.
int GetPalCol(bool OldMode, int num);
}  // namespace Unit3

namespace Unit1 {
// Sets the text tool's first-show flag, resets the spectrum positions, copies the palette into the
// palette window and rebuilds the spectrum tables for the current palette and UNI size.
void Recre2();
}  // namespace Unit1
