// src/canvas/palette/palette_colours.cpp: TForm1's colour functions over the palette and the UNI palettes.
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/menus.h"
#include "platform/std_controls.h"

// In 24-bit mode the answer is the colour itself, red in the low byte: (255, 128, 0) gives 255 +
// 128 x 256 = 33023. In 8-bit mode it is a palette index, found by the simple method or, with
// UNI11 unchecked, by the one that takes random draws.
int TForm1::GetUniCol(int r, int g, int b) {
  if (!Unit1::OldMode) return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16);
  if (UNI11->Checked) return core::uni_index_simple(r, g, b, Unit1::unipalcc);
  std::array<int, 3> draws;
  for (int& d : draws) d = NextInt();   // red, green, blue: one draw each, always
  return core::uni_index_super(r, g, b, Unit1::unipalcc, draws);
}

int TForm1::GetUniCol24(int col) { return GetUniCol(R24(col), G24(col), B24(col)); }

int TForm1::GetPalCol(int c) { return Unit1::OldMode ? GetUniPalCol(c) : c; }

// The mask wraps the index into 0..255, so 256 reads entry 0 and -1 reads entry 255.
int TForm1::GetUniPalCol(int i) { return core::palette_colour(Unit1::Palette, i & 255); }

int TForm1::LastUNIcol() { return core::last_uni_col(Unit1::unipalcc); }

void TForm1::FillPal256() {
  core::fill_uni_palette(Unit1::Palette, Unit1::unipalcc);
  for (int i = 0; i < 768; ++i) Unit3::Palette[i] = std::uint8_t(Unit1::Palette[i]);
}

bool TForm1::IsUniPal() { return !Unit1::OldMode || core::is_uni_palette(Unit1::Palette, Unit1::unipalcc); }

void TForm1::ShowUniCC() { Label60->Caption = AnsiString(core::uni_colour_count(Unit1::unipalcc)); }
