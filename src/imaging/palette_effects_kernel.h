// src/imaging/palette_effects_kernel.h: the palette window's effects on plain data: clearing, UNI
// palettes, fills and gradients over a block of grid cells, the palette as a 16 by 16 picture and
// back, and reordering a block's colours with the index map that keeps a picture's look.
// Pure code: no Qt, no forms, no Unit globals.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/image.h"

namespace imaging {

// 256 entries of red, green, blue bytes, entry 0 first: the layout of a .pal file (the same type as
// builtin_palettes.h gives).
using Rgb768 = std::array<std::uint8_t, 768>;

// A block of the 16 by 16 grid: columns x1..x2 and rows y1..y2 (0..15, x1 <= x2, y1 <= y2). Its
// entries run row by row, left to right.
struct GridBlock {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int width() const { return x2 - x1 + 1; }
  int count() const { return width() * (y2 - y1 + 1); }
  // Palette index of the k-th entry of the block in row order.
  int entry(int k) const { return x1 + 16 * y1 + 16 * (k / width()) + k % width(); }
  bool contains(int index) const;
};

// UNI palette of a menu item 0..5 (256, 128, 64, 32, 16, 8 colours), levels computed in extended
// precision; the entries past its colour count black.
void set_uni_palette(Rgb768& pal, int item);

// Every entry of the block takes colour (0x00BBGGRR).
void fill_block(Rgb768& pal, const GridBlock& b, std::uint32_t colour);

// Entry k of the block's n takes floor(from + (to - from) * k / (n - 1)) per channel; one entry
// takes `from`.
void gradient_block(Rgb768& pal, const GridBlock& b, std::uint32_t from, std::uint32_t to);

// 16 by 16 picture whose pixel (c, r) is entry 16r + c.
core::Image32 palette_picture(const Rgb768& pal);

// Entry m from the pixel at column m mod width, row m div width; entries whose pixel lies below the
// picture stay black and clear `complete`. A picture without pixels gives nothing (ok false).
struct PaletteImport {
  bool ok = false;
  bool complete = true;
  Rgb768 pal{};
};
PaletteImport palette_from_picture(const core::Image32& pic);

// The orders of "Selected colors order".
enum class ColourOrder { DarkToLight, LightToDark, Spectrum, Saturation, Rotation, Mirror, RandomMix };

// The new order of colours (0x00BBGGRR, in row order): position p takes the old entry at
// order[p]. Rotation moves by `shift` (a positive shift moves colours forward); RandomMix takes one
// key 0..255 per entry from random_key. Equal keys keep their order.
std::vector<int> colour_order(const std::vector<std::uint32_t>& colours, ColourOrder how, int shift,
                              const std::function<int()>& random_key);

// Old palette index -> new one after the block's colours were put in `order`: an index inside the
// block follows its colour; the others stay.
std::array<std::uint8_t, 256> index_map(const GridBlock& b, const std::vector<int>& order);

}  // namespace imaging
