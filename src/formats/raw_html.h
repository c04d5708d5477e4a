// src/formats/raw_html.h: the picture as an HTML page of coloured blocks, and pixels read from
// the raw bytes of any file in nine layouts. No windows, no globals.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/image.h"
#include "core/progress.h"

namespace formats {

// The page: one CR LF line per run of equal mode values in a row, each pixel tx by ty CSS pixels;
// runs of the transparent value are left out. colour_of gives 0x00BBGGRR of a mode value.
// progress(y + 1, height) after each row.
std::string html_page(std::span<const std::uint32_t> values, int width, int height,
                      const std::function<std::uint32_t(std::uint32_t)>& colour_of, int tx, int ty,
                      std::optional<std::uint32_t> transparent, const core::ProgressFn& progress);

// Colour 0x00BBGGRR of value n of the 16-colour table; any other value gives black.
std::uint32_t vga_colour(int n);

inline constexpr int kRawLayouts = 9;
// Bytes one pixel takes in layouts 4..8; 0 for the packed layouts 0..3.
int raw_bytes_per_pixel(int layout);
// Bytes from the offset that a w by h picture can use in the layout (the most worth reading).
std::uint64_t raw_bytes_needed(int layout, int w, int h);
// Fills img (already sized and cleared) from data, the file's bytes from the offset on: pixel
// p = y * w + x as the layout says; pixels whose bytes lie beyond data keep their colour.
// progress(y + 1, height) after each row.
void raw_fill(std::span<const std::uint8_t> data, int layout, core::Image32& img, const core::ProgressFn& progress);

}  // namespace formats
