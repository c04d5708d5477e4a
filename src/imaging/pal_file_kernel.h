// src/imaging/pal_file_kernel.h: the .pal file: 256 entries of red, green, blue bytes, 768 bytes in
// all, nothing else. Pure code: bytes in, bytes out.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace imaging {

// 256 entries of red, green, blue bytes, entry 0 first: the layout of a .pal file (the same type as
// builtin_palettes.h gives).
using Rgb768 = std::array<std::uint8_t, 768>;

inline constexpr std::size_t kPalFileSize = 768;

// The palette in the first 768 bytes (anything after them is ignored); nothing when the bytes are
// fewer. Every 768 bytes are a valid palette.
std::optional<Rgb768> read_pal(std::span<const std::uint8_t> bytes);

// The 768 bytes of a .pal file.
std::vector<std::uint8_t> write_pal(const Rgb768& pal);

}  // namespace imaging
