// src/imaging/colour_picker.h: the arithmetic of the colour picker window: moving the pointer
// around the picture, the marker colour and the read-outs of a picked colour. No Qt, no forms.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace imaging {

// pos moved by step inside 0..size - 1, wrapping around the edges. size > 0.
int wrap_pointer(int pos, int step, int size);

// Cyan on a reddish pixel (red >= 128, green and blue < 128), red on any other.
TColor marker_colour(TColor pixel);

// The channels as upper-case hexadecimal pairs joined by ":", red first ("0A:FF:3C").
std::string hex_channels(TColor c);

// The highest entry of pal (red, green, blue per entry) that holds colour c, or -1.
int highest_palette_entry(const std::array<int, 768>& pal, TColor c);

// Keyboard step after one more repeat of a held arrow: one more pixel, at most 10.
constexpr int next_step(int st) { return st < 10 ? st + 1 : 10; }

}  // namespace imaging
