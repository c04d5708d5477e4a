// Rows of other layouts made the work bitmap's: pixels of the bytes blue, green, red, 0.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// width pixels of red, green, blue bytes (channels 3) or red, green, blue, alpha (channels 4,
// the alpha dropped) into out as blue, green, red, 0; in and out do not overlap.
void rgb_row_to_bgr0(const std::uint8_t* in, std::uint32_t* out, std::size_t width, int channels);

// width indexes of depth bits each (1, 2, 4 or 8; packed from the high bits of each byte, as a
// palette picture's rows are stored) into out as table's entries; in and out do not overlap.
void indexed_row_to_pixels(const std::uint8_t* in, int depth, const std::uint32_t (&table)[256], std::uint32_t* out,
                           std::size_t width);

}  // namespace platform
