// src/formats/video/dibitmap.h: frames as device-independent bitmaps for the AVI writer: a
// 40-byte header, a colour table of 4-byte entries for 8-bit frames, rows bottom-up padded to
// 4 bytes. True-colour frames are always delivered as 24-bit DIBs. Pure.
#pragma once
#include <cstdint>
#include <span>

#include "core/image.h"
#include "core/palette.h"

namespace DIBitmap {

// A frame as read from its file: true colour, or 8-bit indexes with their palette.
struct Frame {
  bool paletted = false;
  core::Image32 rgb;             // when not paletted
  core::IndexImage index;        // when paletted
  core::Palette768 palette{};
  int width() const { return paletted ? index.width : rgb.width; }
  int height() const { return paletted ? index.height : rgb.height; }
};

struct BitmapInfoHeader {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0, biHeight = 0;
  std::uint16_t biPlanes = 0, biBitCount = 0;
  std::uint32_t biCompression = 0, biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0, biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0, biClrImportant = 0;
};

// biSize 40, the frame's size, 8 bits for a paletted frame (256 colours used) and 24 otherwise,
// BI_RGB, biSizeImage = padded row length x height.
void InitializeBitmapInfoHeader(const Frame& Bitmap, BitmapInfoHeader& BI);
// Header bytes (40, or 1064 with the 8-bit colour table) and pixel bytes of the frame's DIB.
void InternalGetDIBSizes(const Frame& Bitmap, int& InfoHeaderSize, int& ImageSize);
// Writes the header with its colour table into BitmapInfo and the rows into Bits. False (and
// nothing written) when either buffer is smaller than InternalGetDIBSizes says.
bool InternalGetDIB(const Frame& Bitmap, std::span<std::uint8_t> BitmapInfo, std::span<std::uint8_t> Bits);

// The frame brought to a width, height and kind (paletted with the given palette, or true colour):
// scaled when the size differs, colours matched to the nearest palette entry when a true-colour
// frame must become paletted.
Frame conform(const Frame& f, int width, int height, bool paletted, const core::Palette768& palette);

}  // namespace DIBitmap
