// The pixel search of the Edit menu as a kernel (see pixel_search.h).
#include "canvas/commands/pixel_search_kernel.h"

#include <algorithm>

namespace canvas {

// Searches a clipped rectangle for a masked pixel value. clip_box must come first, since
// find_pixel does not know the plane's size. find_pixel numbers the box's pixels row by row and
// scans from the start to one end, then from the other end back towards the start.
PixelBox clip_box(PixelBox box, int w, int h) {
  const std::int64_t x0 = std::max<std::int64_t>(box.x, 0), y0 = std::max<std::int64_t>(box.y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{box.x} + box.w, w);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{box.y} + box.h, h);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

std::optional<FoundPixel> find_pixel(const PlaneRow& row, PixelBox box, int sx, int sy, bool forward, bool skip,
                                     std::uint32_t mask, std::uint32_t value) {
  if (box.w <= 0 || box.h <= 0) return std::nullopt;
  const std::int64_t w = box.w, n = w * box.h;
  const std::int64_t ax = std::clamp<std::int64_t>(sx, box.x, box.x + w - 1) - box.x;
  const std::int64_t ay = std::clamp<std::int64_t>(sy, box.y, std::int64_t{box.y} + box.h - 1) - box.y;
  // In a box 10 wide, column 3 of row 2 is index 23.
  const std::int64_t s = ay * w + ax;   // the start as an index into the box
  auto found = [&](std::int64_t i) { return FoundPixel{int(box.x + i % w), int(box.y + i / w)}; };

  // Indexes a .. b - 1 in increasing order.
  auto scan_up = [&](std::int64_t a, std::int64_t b) -> std::optional<FoundPixel> {
    while (a < b) {
      // Stops at the row's end or at b, so row() is called once for each row visited.
      const std::int64_t r = a / w, stop = std::min(b, (r + 1) * w);
      const std::uint32_t* p = row(int(box.y + r)) + box.x;
      for (; a < stop; ++a)
        if ((p[a - r * w] & mask) == value) return found(a);
    }
    return std::nullopt;
  };
  // Indexes b - 1 down to a.
  auto scan_down = [&](std::int64_t a, std::int64_t b) -> std::optional<FoundPixel> {
    while (b > a) {
      // b is exclusive, so the row comes from b - 1; otherwise b = 20 at width 10 would pick row 2
      // instead of 1.
      const std::int64_t r = (b - 1) / w, stop = std::max(a, r * w);
      const std::uint32_t* p = row(int(box.y + r)) + box.x;
      for (; b > stop; --b)
        if ((p[b - 1 - r * w] & mask) == value) return found(b - 1);
    }
    return std::nullopt;
  };

  if (forward) {
    // From 23 of 50 with skip this covers 24 to 49, then 0 to 22. Without skip, 23 is tested
    // first.
    if (auto f = scan_up(skip ? s + 1 : s, n)) return f;
    return scan_up(0, s);
  }
  // The mirror image: 22 down to 0, then 49 down to 24.
  if (auto f = scan_down(0, skip ? s : s + 1)) return f;
  return scan_down(s + 1, n);
}

}  // namespace canvas
