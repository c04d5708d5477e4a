// Windows icons: the writer of one 8- or 24-bit image with its mask, and the reader of the
// first image of any icon file (BMP or PNG entry).
#pragma once
#include "formats/codecs/gif_codec.h"
#include "formats/codecs/image.h"

#include <optional>

namespace formats {

inline constexpr int kIcoMaxSide = 255;
// Colour that transparent icon pixels take when an icon is read: red 255, green 255, blue 254.
inline constexpr std::uint32_t kIcoBackground = rgb(255, 255, 254);

// Colour row length: W (8 bits) or 3W (24 bits) rounded up to a multiple of 4.
constexpr std::uint32_t ico_colour_row(std::uint32_t width, int bits) { return (width * std::uint32_t(bits / 8) + 3) / 4 * 4; }
// Mask row length: W / 8 rounded up, then up to a multiple of 4.
constexpr std::uint32_t ico_mask_row(std::uint32_t width) { return ((width + 7) / 8 + 3) / 4 * 4; }

// Palette entries are red, green, blue. Pixels of index `transparent` are stored as the last black palette index and flagged in the
// mask. Errors: GiantSize (a side above 255), NoBlack (transparency without black).
// Progress counts the colour rows, then the mask rows (2H in all).
Encoded write_ico8(const IndexImage& img, const core::Palette768& palette, std::optional<std::uint8_t> transparent,
                   const ProgressFn& progress = {});
// Pixels of colour `transparent` are stored black and flagged in the mask. Errors: GiantSize.
Encoded write_ico24(const Image32& img, std::optional<std::uint32_t> transparent, const ProgressFn& progress = {});

// The first image at its own size, drawn over kIcoBackground: masked pixels become the
// background (xor their colour, as the mask rule draws them), 32-bit and PNG entries blend by
// their alpha. Errors: BadSignature, BadHeader, Truncated, Unsupported (depths other than 1, 4,
// 8, 24 and 32, compressed entries), TooLarge, and the errors of the PNG reader.
Decoded<Image32> read_ico(std::span<const std::uint8_t> data);

}  // namespace formats
