// PNG through libpng: stored colours and alpha in, RGB or RGBA out.
#pragma once
#include "formats/codecs/image.h"

namespace formats {

struct PngRead {
  // Stored colours as they are, never blended. The alpha plane is filled only when masked.
  Image32 image;
  // Colour type 4 or 6, or 3 with a tRNS chunk. A tRNS on types 0 and 2 is ignored.
  bool masked = false;
  int colour_type = 0;
  CodecError error = CodecError::None;
  bool ok() const { return error == CodecError::None; }
};

// Any bit depth and interlace; 16-bit channels scaled to 8. For palette pictures the alpha of an
// index beyond the tRNS list is 255. Errors: BadSignature, Truncated (also when the image data
// are too short to inflate to the announced size), TooLarge, Corrupt (any other libpng error).
// Progress counts decoded rows (every pass of an interlaced file counts the height again).
PngRead read_png(std::span<const std::uint8_t> data, const ProgressFn& progress = {});

// What the reader into a row target found.
struct PngBgrRead {
  CodecError error = CodecError::None;
  bool masked = false;   // as PngRead's
  bool ok() const { return error == CodecError::None; }
};

// As read_png, but each pixel goes straight into target as the bytes blue, green, red, 0 (the
// work bitmap's layout), with no picture in between; with alpha_as_grey a masked picture gives
// the grey picture of its alpha plane instead (as png_alpha_picture). An unmasked picture is the
// same either way. A target without room is TooLarge.
PngBgrRead read_png_bgr(std::span<const std::uint8_t> data, const RowTarget& target, bool alpha_as_grey,
                        const ProgressFn& progress = {});

// As read_png_bgr over the same bytes, read from source a piece at a time: a large file never
// lies in memory whole beside its picture. Every chunk is checked against source.size as it
// comes, so the errors are the same, though a file cut short may fail after the target started.
PngBgrRead read_png_bgr(const ByteSource& source, const RowTarget& target, bool alpha_as_grey,
                        const ProgressFn& progress = {});

// Grey picture (a, a, a) of the alpha plane; without a plane every pixel is white.
Image32 png_alpha_picture(const Image32& img);

// 8-bit channels, no palette: colour type 2 without an alpha plane, 6 with one.
// level < 0 takes the defaults, deflate 7 for RGB and 9 for RGBA.
Encoded write_png(const Image32& img, int level = -1, const ProgressFn& progress = {});

// Alpha planes for the writer: 0 where the value equals key, else 255 (pass the colours of a
// 24-bit picture or the indexes of a palette picture).
std::vector<std::uint8_t> alpha_from_key(std::span<const std::uint32_t> values, std::uint32_t key);
std::vector<std::uint8_t> alpha_from_key(std::span<const std::uint8_t> values, std::uint8_t key);
// Alpha (r + g + b) div 3 of each pixel of a grey mask picture.
std::vector<std::uint8_t> alpha_from_grey(const Image32& mask);

}  // namespace formats
