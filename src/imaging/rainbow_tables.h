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
// Builds the spectrum tables (SH, SS, SG and their 8-bit forms) for what the last Recre2 asked,
// unless they stand already: every reader of the tables calls it first.
void BuildSpectrumTables();
}  // namespace Unit3

namespace Unit1 {
// Sets the text tool's first-show flag, resets the spectrum positions, copies the palette into the
// palette window and has the spectrum tables follow the current palette and UNI size (built when
// first read: Unit3::BuildSpectrumTables).
void Recre2();
}  // namespace Unit1
