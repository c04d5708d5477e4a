// JPEG through libjpeg-turbo.
#pragma once
#include "formats/codecs/image.h"

namespace formats {

// Baseline JPEG of the colours (alpha ignored) at quality 0..100 (clamped; libjpeg takes 0 as 1).
Encoded write_jpeg(const Image32& img, int quality);

// Colour and grey JPEGs; a file lacking only its end marker is read. Errors: BadSignature,
// Truncated (scan data missing), TooLarge, Unsupported (CMYK and other colour spaces libjpeg
// cannot turn into RGB), Corrupt (any other libjpeg error).
Decoded<Image32> read_jpeg(std::span<const std::uint8_t> data);

// As read_jpeg, at the smallest of the scales 1/8, 1/4, 1/2 and 1 that still gives at least
// min_width by min_height (or the whole picture where it is smaller): thumbnails of large frames
// decode in a fraction of the time.
Decoded<Image32> read_jpeg_reduced(std::span<const std::uint8_t> data, int min_width, int min_height);

// As read_jpeg, but each pixel goes straight into target as the bytes blue, green, red, 0 (the
// work bitmap's layout), with no picture in between. The error is read_jpeg's.
CodecError read_jpeg_bgr(std::span<const std::uint8_t> data, const RowTarget& target);

// As read_jpeg_bgr over the same bytes, read from source a piece at a time: a large file never
// lies in memory whole beside its picture.
CodecError read_jpeg_bgr(const ByteSource& source, const RowTarget& target);

}  // namespace formats
