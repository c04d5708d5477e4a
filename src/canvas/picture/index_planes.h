// src/canvas/picture/index_planes.h: moving pictures and index planes between bitmaps and plain arrays,
// and re-rendering a picture from its index plane. No Qt, no forms, no Unit1 globals.
// An index plane is a 32-bit bitmap whose red byte holds the palette index of each pixel.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "canvas/palette/colour_match_kernel.h"

class TBitmap;

namespace canvas {

// Colour integers of every pixel, rows top to bottom; of the rows [first, end) only.
std::vector<std::int32_t> bitmap_colours(const TBitmap& b);
std::vector<std::int32_t> bitmap_colours(const TBitmap& b, int first, int end);
// Writes colours (Width * Height of them) into b; into the rows [first, end), colours holding
// just those rows.
void put_colours(TBitmap& b, std::span<const std::int32_t> colours);
void put_colours(TBitmap& b, std::span<const std::int32_t> colours, int first, int end);

// The indexes of an index plane (its red bytes), rows top to bottom; of the rows [first, end) only.
std::vector<std::uint8_t> plane_indexes(const TBitmap& plane);
std::vector<std::uint8_t> plane_indexes(const TBitmap& plane, int first, int end);
// Writes indexes (Width * Height of them) into the red bytes; the other bytes become 0. Of the
// rows [first, end), indexes holding just those rows.
void put_indexes(TBitmap& plane, std::span<const std::uint8_t> indexes);
void put_indexes(TBitmap& plane, std::span<const std::uint8_t> indexes, int first, int end);

// Each pixel of picture takes the colour of the index at the same place (the overlap of the two
// sizes). By columns reports (column, width) after each column; by rows (row, height).
void render_by_columns(const core::Palette768& pal, const TBitmap& plane, TBitmap& picture, const ProgressFn& column_done);
void render_by_rows(const core::Palette768& pal, const TBitmap& plane, TBitmap& picture, const ProgressFn& row_done);

// Marks every index that occurs in the plane.
void mark_used_indexes(const TBitmap& plane, std::array<bool, 256>& used);
// Rewrites every index i of the plane as map[i]; with column_done, column by column, reporting
// (column, width) after each.
void remap_index_plane(TBitmap& plane, const std::array<std::uint8_t, 256>& map);
void remap_index_plane_by_columns(TBitmap& plane, const std::array<std::uint8_t, 256>& map,
                                  const ProgressFn& column_done);

}  // namespace canvas
