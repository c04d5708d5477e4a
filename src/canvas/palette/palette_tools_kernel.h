// src/canvas/palette/palette_tools_kernel.h: tone merging and palette compaction, two palette tools of the Commands menu.
// Pure code: no Qt, no forms.
#pragma once
#include <array>
#include <cstdint>

#include "core/palette.h"

namespace canvas {

// One channel merged in steps of n (n >= 2), clamped to 0..255.
int merge_tone(int v, int n);

// New index of every old one when the marked entries move, in ascending order, to 0, 1, 2, ...;
// unmarked ones map to 0. pal keeps the moved colours and is black past them.
std::array<std::uint8_t, 256> compact_palette(core::Palette768& pal, const std::array<bool, 256>& used);

}  // namespace canvas
