// The program's own 8-bit BMP: fixed 54-byte header, all 256 palette entries, bottom-up rows.
#pragma once
#include "formats/codecs/gif_codec.h"
#include "formats/codecs/image.h"

namespace formats {

inline constexpr int kBmp8PixelOffset = 1078;   // 54-byte header + 1024 palette bytes

// Bytes per stored row: the width rounded up to a multiple of 4.
constexpr std::uint32_t bmp8_row_length(std::uint32_t width) { return (width + 3) / 4 * 4; }

struct Bmp8Read {
  IndexImage image;
  core::Palette768 palette{};   // red, green, blue of the 256 entries
  CodecError error = CodecError::None;
  int bit_count = 0;   // the header's bit count, for the message of WrongDepth
  bool ok() const { return error == CodecError::None; }
};

// Reads the header as exactly 54 bytes and the palette as the next 1024 bytes (blue, green,
// red, unused), whatever the offset and colour-count fields say; rows follow the palette.
// An RLE8 picture (compression 1) instead takes the palette and the pixel offset as its header
// gives them, and its codes are decoded. Errors: BadSignature (no "BM"), WrongDepth (bit-count
// byte not 8), BadHeader (width <= 0, height 0, an RLE8 header shorter than 40 bytes or
// top-down), Unsupported (any other compression), Truncated (fewer bytes than header, palette
// and rows, or RLE8 codes that end before the picture does), TooLarge.
Bmp8Read read_bmp8(std::span<const std::uint8_t> data);

// File size 1078 + row length x height; rows bottom-up, padded with zero bytes.
std::vector<std::uint8_t> write_bmp8(const IndexImage& img, const core::Palette768& palette,
                                     const ProgressFn& progress = {});

}  // namespace formats
