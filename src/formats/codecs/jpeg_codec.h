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

}  // namespace formats
