// src/core/uni_palette.h: the uniform colour-cube palettes and the mapping of colours onto them.
// Pure code: no Qt, no forms, no Unit1 globals. Size codes 0..5 stand for 256, 128, 64, 32, 16, 8.
#pragma once
#include <array>
#include <cstdint>

#include "core/palette.h"

namespace core {

struct UniBits {
  int r, g, b;
};

// Bits per channel of a size code; red lives in the highest bits of an index.
constexpr UniBits uni_bits(int size_code) {
  constexpr UniBits table[6] = {{3, 3, 2}, {2, 3, 2}, {2, 2, 2}, {2, 2, 1}, {1, 2, 1}, {1, 1, 1}};
  return table[size_code];
}

// Number of colours of a size code: 256 >> code.
constexpr int uni_colour_count(int size_code) { return 1 << (8 - size_code); }

// Index of white in the palette of a size code (also its last used entry).
constexpr int last_uni_col(int size_code) { return uni_colour_count(size_code) - 1; }

// Component value of level k on a channel of the given bits: floor(k * 255 / (2^bits - 1)).
constexpr int uni_level_value(int level, int bits) { return level * 255 / ((1 << bits) - 1); }

// Red, green, blue of UNI entry i (i below the colour count) of a size code.
constexpr std::array<int, 3> uni_entry(int size_code, int i) {
  const UniBits n = uni_bits(size_code);
  return {uni_level_value(i >> (n.g + n.b), n.r),
          uni_level_value((i >> n.b) & ((1 << n.g) - 1), n.g),
          uni_level_value(i & ((1 << n.b) - 1), n.b)};
}

// Writes the UNI palette of a size code; entries past its colour count become black.
void fill_uni_palette(Palette768& pal, int size_code);

// True when the first colour-count entries equal the UNI palette exactly (later ones not looked at).
bool is_uni_palette(const Palette768& pal, int size_code);

// Simple adaptation: each channel truncated to its level (value >> (8 - bits)).
int uni_index_simple(int r, int g, int b, int size_code);

// Super adaptation: each channel between two levels goes up with a chance of about the fraction of
// the way it lies between them. draws holds one random number 0..2^31-2 per channel, red first;
// all three are consumed whether or not a channel lies between levels.
int uni_index_super(int r, int g, int b, int size_code, const std::array<int, 3>& draws);

}  // namespace core
