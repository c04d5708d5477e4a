// src/canvas/picture/index_planes.cpp: bitmap <-> array moves and re-rendering from index planes.
#include "canvas/picture/index_planes.h"

#include <algorithm>

#include "platform/bitmap.h"

namespace canvas {
namespace {

// The shift leaves the top byte just above the index, and the cast to 8 bits drops it: 0xFF2A0000
// gives 0xFF2A, then 0x2A, index 42.
constexpr std::uint8_t index_of_pixel(std::uint32_t p) { return std::uint8_t(p >> 16); }
constexpr std::uint32_t pixel_of_index(std::uint8_t i) { return std::uint32_t(i) << 16; }

// Palette colours are converted to pixel format once, so the render loops do one table read per
// pixel. With 256 entries, an 8-bit index cannot run past the table.
std::array<std::uint32_t, 256> pixel_lut(const core::Palette768& pal) {
  std::array<std::uint32_t, 256> lut{};
  for (int i = 0; i < 256; ++i) lut[i] = platform::pixel_of(core::palette_colour(pal, i));
  return lut;
}

}  // namespace

std::vector<std::int32_t> bitmap_colours(const TBitmap& b) { return bitmap_colours(b, 0, b.Height); }

// Needs 0 <= first <= end <= Height: a negative row count would turn into a huge size in the cast.
std::vector<std::int32_t> bitmap_colours(const TBitmap& b, int first, int end) {
  const int w = b.Width;
  std::vector<std::int32_t> out(std::size_t(w) * std::size_t(end - first));
  for (int y = first; y < end; ++y) {
    const std::uint32_t* row = b.row32(y);
    // Output positions count from first, not from the top of the bitmap: with w = 10 and first =
    // 5, pixel (3, 7) lands at 2 * 10 + 3 = 23.
    for (int x = 0; x < w; ++x) out[std::size_t(y - first) * w + x] = platform::color_of(row[x]);
  }
  return out;
}

void put_colours(TBitmap& b, std::span<const std::int32_t> colours) { put_colours(b, colours, 0, b.Height); }

// The span's length is not checked here; it must hold at least Width * (end - first) values, the
// first one belonging to pixel (0, first).
void put_colours(TBitmap& b, std::span<const std::int32_t> colours, int first, int end) {
  const int w = b.Width;
  for (int y = first; y < end; ++y) {
    std::uint32_t* row = b.row32(y);
    for (int x = 0; x < w; ++x) row[x] = platform::pixel_of(colours[std::size_t(y - first) * w + x]);
  }
}

std::vector<std::uint8_t> plane_indexes(const TBitmap& plane) { return plane_indexes(plane, 0, plane.Height); }

std::vector<std::uint8_t> plane_indexes(const TBitmap& plane, int first, int end) {
  const int w = plane.Width;
  std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(end - first));
  for (int y = first; y < end; ++y) {
    const std::uint32_t* row = plane.row32(y);
    for (int x = 0; x < w; ++x) out[std::size_t(y - first) * w + x] = index_of_pixel(row[x]);
  }
  return out;
}

void put_indexes(TBitmap& plane, std::span<const std::uint8_t> indexes) { put_indexes(plane, indexes, 0, plane.Height); }

void put_indexes(TBitmap& plane, std::span<const std::uint8_t> indexes, int first, int end) {
  const int w = plane.Width;
  for (int y = first; y < end; ++y) {
    std::uint32_t* row = plane.row32(y);
    for (int x = 0; x < w; ++x) row[x] = pixel_of_index(indexes[std::size_t(y - first) * w + x]);
  }
}

void render_by_columns(const core::Palette768& pal, const TBitmap& plane, TBitmap& picture, const ProgressFn& column_done) {
  const std::array<std::uint32_t, 256> lut = pixel_lut(pal);
  const int w = std::min<int>(plane.Width, picture.Width), h = std::min<int>(plane.Height, picture.Height);
  for (int x = 0; x < w; ++x) {
    // Going down a column changes the row at each step, so both row pointers are fetched again for
    // every pixel; render_by_rows fetches them once per row.
    for (int y = 0; y < h; ++y) picture.row32(y)[x] = lut[index_of_pixel(plane.row32(y)[x])];
    // An empty callback is skipped. x counts from 0, so the last report is (w - 1, w), w being the
    // overlap's width.
    if (column_done) column_done(x, w);
  }
}

void render_by_rows(const core::Palette768& pal, const TBitmap& plane, TBitmap& picture, const ProgressFn& row_done) {
  const std::array<std::uint32_t, 256> lut = pixel_lut(pal);
  const int w = std::min<int>(plane.Width, picture.Width), h = std::min<int>(plane.Height, picture.Height);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* src = plane.row32(y);
    std::uint32_t* dst = picture.row32(y);
    for (int x = 0; x < w; ++x) dst[x] = lut[index_of_pixel(src[x])];
    if (row_done) row_done(y, h);
  }
}

// Entries are only ever set, so the caller must clear used first, or may pass it on to gather the
// indexes of several planes.
void mark_used_indexes(const TBitmap& plane, std::array<bool, 256>& used) {
  for (int y = 0; y < plane.Height; ++y) {
    const std::uint32_t* row = plane.row32(y);
    for (int x = 0; x < plane.Width; ++x) used[index_of_pixel(row[x])] = true;
  }
}

void remap_index_plane(TBitmap& plane, const std::array<std::uint8_t, 256>& map) {
  for (int y = 0; y < plane.Height; ++y) {
    std::uint32_t* row = plane.row32(y);
    // Each pixel is looked up once by its old index, so a map that swaps 1 and 2 works in place.
    for (int x = 0; x < plane.Width; ++x) row[x] = pixel_of_index(map[index_of_pixel(row[x])]);
  }
}

void remap_index_plane_by_columns(TBitmap& plane, const std::array<std::uint8_t, 256>& map,
                                  const ProgressFn& column_done) {
  const int w = plane.Width, h = plane.Height;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      std::uint32_t& px = plane.row32(y)[x];
      px = pixel_of_index(map[index_of_pixel(px)]);
    }
    if (column_done) column_done(x, w);
  }
}

}  // namespace canvas
