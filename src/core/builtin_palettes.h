// src/core/builtin_palettes.h: the fourteen palettes compiled into the program, found by name.
// Pure data: no Qt, no forms.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace core {

// 256 entries of red, green, blue bytes: the layout of a .pal file.
using Rgb768 = std::array<std::uint8_t, 768>;

struct BuiltinPalette {
  std::string_view name;   // lower case, as callers pass it ("palcga16")
  int colours;             // entries in use; the rest are black
  int uni_size_code;       // UNI size a new picture takes with it: 0..5 = 256..8 colours
  const Rgb768* data;
};

// All fourteen, in the order of the new-picture dialog's palette buttons.
std::span<const BuiltinPalette> builtin_palettes();

// The palette of that name, matched without regard to ASCII case; nullptr when there is none.
const BuiltinPalette* find_builtin_palette(std::string_view name);

}  // namespace core
