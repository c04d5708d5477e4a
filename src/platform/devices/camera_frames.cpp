// Camera frames to 32-bit pixels.
#include "platform/devices/camera_frames.h"

#include <algorithm>

namespace platform {
namespace {

// Checks a camera buffer against its layout and unpacks it row by row into 32-bit pixels.
// convert_frame asks frame_fits first and touches neither the data nor the output rows when that
// refuses. This limit on each side also keeps the size arithmetic small.
constexpr int kMaxSide = 16384;

// Fixed-point arithmetic scaled by 256, with 128 added for rounding. With u and v at 128 the
// result is grey: y 16 gives 0 and y 235 gives 65390 >> 8 = 255.
inline std::uint32_t yuv_pixel(int y, int u, int v) {
  const int c = 298 * (y - 16) + 128, d = u - 128, e = v - 128;
  const int r = std::clamp((c + 409 * e) >> 8, 0, 255);
  const int g = std::clamp((c - 100 * d - 208 * e) >> 8, 0, 255);
  const int b = std::clamp((c + 516 * d) >> 8, 0, 255);
  return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

}  // namespace

int bytes_per_pixel(FramePixels p) { return p == FramePixels::Yuyv ? 2 : 3; }

bool frame_fits(const FrameLayout& l, std::size_t size) {
  if (l.width < 1 || l.height < 1 || l.width > kMaxSide || l.height > kMaxSide) return false;
  const std::size_t row = std::size_t(l.width) * std::size_t(bytes_per_pixel(l.pixels));
  // A row is at least two bytes, so a stride that passes is never zero and can be divided by
  // below. For 4x2 YUYV with stride 10, 18 bytes are enough: (18 - 8) / 10 = 1 further row.
  if (l.stride < 0 || std::size_t(l.stride) < row) return false;
  // The last row need not carry the stride's padding.
  return (size - std::min(size, row)) / std::size_t(l.stride) >= std::size_t(l.height - 1) && size >= row;
}

bool convert_frame(const FrameLayout& l, const std::uint8_t* data, std::size_t size,
                   const std::function<std::uint32_t*(int y)>& out_row) {
  if (!data || !frame_fits(l, size)) return false;
  for (int y = 0; y < l.height; ++y) {
    const std::uint8_t* row = data + std::size_t(y) * std::size_t(l.stride);
    std::uint32_t* o = out_row(y);
    if (l.pixels == FramePixels::Yuyv) {
      int x = 0;
      // Four bytes hold two pixels: a brightness for each at 0 and 2, and the colour pair they
      // share at 1 and 3.
      for (; x + 1 < l.width; x += 2) {
        const std::uint8_t* q = row + 2 * x;
        o[x] = yuv_pixel(q[0], q[1], q[3]);
        o[x + 1] = yuv_pixel(q[2], q[1], q[3]);
      }
      if (x < l.width) o[x] = yuv_pixel(row[2 * x], 128, 128);   // an odd width's last pixel has no pair
    } else {
      const int ri = l.pixels == FramePixels::Rgb24 ? 0 : 2, bi = 2 - ri;
      for (int x = 0; x < l.width; ++x) {
        const std::uint8_t* q = row + 3 * x;
        o[x] = std::uint32_t(q[ri]) << 16 | std::uint32_t(q[1]) << 8 | q[bi];
      }
    }
  }
  return true;
}

}  // namespace platform
