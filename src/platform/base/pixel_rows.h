// Rows of other layouts made the work bitmap's: pixels of the bytes blue, green, red, 0.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// width pixels of red, green, blue bytes (channels 3) or red, green, blue, alpha (channels 4,
// the alpha dropped) into out as blue, green, red, 0; in and out do not overlap.
void rgb_row_to_bgr0(const std::uint8_t* in, std::uint32_t* out, std::size_t width, int channels);

}  // namespace platform
