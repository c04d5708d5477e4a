// Camera frames to 32-bit pixels (bytes blue, green, red, 0), checked against the format agreed
// with the device before a byte is read. Pure: no devices, no Qt.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

enum class FramePixels { Yuyv, Rgb24, Bgr24 };

// The layout one device buffer must have: width x height pixels, stride bytes per row.
struct FrameLayout {
  FramePixels pixels = FramePixels::Yuyv;
  int width = 0, height = 0;
  int stride = 0;   // at least width * bytes per pixel
};

int bytes_per_pixel(FramePixels p);
// The layout is sane and a buffer of `size` bytes holds every row of it.
bool frame_fits(const FrameLayout& layout, std::size_t size);
// Converts a buffer that frame_fits into the rows that row(y) gives (y from the top, each
// width pixels); false, nothing written, when it does not fit. YUYV is BT.601 studio range.
bool convert_frame(const FrameLayout& layout, const std::uint8_t* data, std::size_t size,
                   const std::function<std::uint32_t*(int y)>& row);

}  // namespace platform
