// src/canvas/commands/pixel_search_kernel.h: the search for a pixel of one value inside a rectangle of a 32-bit
// plane, forward in reading order or backward, wrapping round once. No forms.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace canvas {

struct PixelBox {
  int x, y, w, h;
};

struct FoundPixel {
  int x, y;
};

// Row y of the plane, its pixels from column 0.
using PlaneRow = std::function<const std::uint32_t*(int y)>;

// The part of box inside a plane of w by h pixels (empty when they do not meet).
PixelBox clip_box(PixelBox box, int w, int h);

// Visits every pixel of box (which lies inside the plane) once, starting at (sx, sy) clamped
// into the box, in reading order (forward) or its reverse, wrapping from one end of the box to
// the other; the first pixel p with (p & mask) == value is the answer. skip: the start pixel
// is never tested. Indexes run in 64 bits, so a box of more than 2^31 pixels is searched whole.
std::optional<FoundPixel> find_pixel(const PlaneRow& row, PixelBox box, int sx, int sy, bool forward, bool skip,
                                     std::uint32_t mask, std::uint32_t value);

}  // namespace canvas
