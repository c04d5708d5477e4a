// src/imaging/rainbow_tables.cpp: the palette window's spectrum routines and the tables' rebuild.
#include "imaging/rainbow_tables.h"

#include <array>
#include <cstdint>

#include "canvas/unit1_globals.h"
#include "core/image.h"
#include "core/uni_palette.h"
#include "imaging/colour_band_kernel.h"
#include "canvas/palette/unit3_globals.h"
#include "text/unit11.h"

namespace Unit3 {

void DoColor(int ch, int lh) {
  const std::array<int, 3> c = imaging::hue_ring(ch, lh);
  rh = c[0], gh = c[1], bh = c[2];
}

int GetUniCol(bool OldMode, int, int rrp, int ggp, int bbp) {
  if (!OldMode) return int(core::rgb(rrp, ggp, bbp));
  return core::uni_index_simple(rrp, ggp, bbp, Unit1::unipalcc);
}

int GetPalCol(bool OldMode, int num) {
  if (!OldMode) return num;
  const int i = num & 255;
  return int(core::rgb(Palette[std::size_t(3 * i)], Palette[std::size_t(3 * i + 1)], Palette[std::size_t(3 * i + 2)]));
}

}  // namespace Unit3

namespace Unit1 {
namespace {
// What the last Recre2 asked the spectrum tables to follow, and whether they are still to be built.
std::array<std::uint8_t, 768> g_table_palette{};
int g_table_code = 0;
bool g_tables_due = false;
}  // namespace

void Recre2() {
  Unit11::firshow = true;
  Unit3::fch = Unit3::bch = 0;
  Unit3::fcs = Unit3::bcs = 128;
  Unit3::fcm = Unit3::bcm = 0;
  Unit3::specb = 0;
  for (std::size_t i = 0; i < 768; ++i) Unit3::Palette[i] = std::uint8_t(Palette[i]);
  // The tables for this palette and size code are built when first read (BuildSpectrumTables):
  // the start's rebuild no longer fills 0.5 MB that a run without the palette window never reads.
  g_table_palette = Unit3::Palette;
  g_table_code = unipalcc;
  g_tables_due = true;
}

}  // namespace Unit1

namespace Unit3 {

void BuildSpectrumTables() {
  if (!Unit1::g_tables_due) return;
  Unit1::g_tables_due = false;
  // The tables follow the palette and the size code only: built for the same ones, they stand.
  static std::array<std::uint8_t, 768> built_palette{};
  static int built_code = -1;
  if (built_code == Unit1::g_table_code && built_palette == Unit1::g_table_palette) return;
  imaging::build_spectrum_tables(Unit1::g_table_palette, Unit1::g_table_code, {SH, SHO, SS, SSO, SG, SGO});
  built_palette = Unit1::g_table_palette;
  built_code = Unit1::g_table_code;
}

}  // namespace Unit3
