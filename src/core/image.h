// src/core/image.h: pictures as plain values: colour pictures and index planes, top row first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// A colour picture: colour integers 0x00BBGGRR, row-major, top row first.
struct Image32 {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // One byte per pixel (0 transparent .. 255 opaque) in the same order; empty means opaque.
  std::vector<std::uint8_t> alpha;

  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A w by h picture whose rows come one by one: its memory is reserved, not cleared, and
// rows_up_to(img, j) makes rows 0..j exist (the new ones 0) before row j is written. A large
// picture is then not cleared whole before its first row, and with it a job's first progress
// report, comes.
inline Image32 rows_to_come(int w, int h) {
  Image32 img;
  img.width = w;
  img.height = h;
  img.pixels.reserve(std::size_t(w > 0 ? w : 0) * std::size_t(h > 0 ? h : 0));
  return img;
}
inline void rows_up_to(Image32& img, int j) { img.pixels.resize(std::size_t(j + 1) * std::size_t(img.width)); }

// An 8-bit index plane, rows from the top, width x height bytes.
struct IndexImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  IndexImage() = default;
  IndexImage(int w, int h, std::uint8_t fill = 0)
      : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}
  std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Sets the fourth byte of each colour integer to 0 (decoders write 0xFF there). In groups of
// eight, which the compiler turns into vector steps; a plain loop stays one pixel at a time.
inline void clear_fourth_bytes(std::uint32_t* pixels, std::size_t count) {
  std::size_t x = 0;
  for (; x + 8 <= count; x += 8)
    for (std::size_t k = 0; k < 8; ++k) pixels[x + k] &= 0x00FFFFFFu;
  for (; x < count; ++x) pixels[x] &= 0x00FFFFFFu;
}

constexpr std::uint8_t red_of(std::uint32_t c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t green_of(std::uint32_t c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t blue_of(std::uint32_t c) { return std::uint8_t((c >> 16) & 0xFF); }
constexpr std::uint32_t rgb(int r, int g, int b) {
  return std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16);
}

}  // namespace core
