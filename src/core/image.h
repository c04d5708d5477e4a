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

constexpr std::uint8_t red_of(std::uint32_t c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t green_of(std::uint32_t c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t blue_of(std::uint32_t c) { return std::uint8_t((c >> 16) & 0xFF); }
constexpr std::uint32_t rgb(int r, int g, int b) {
  return std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16);
}

}  // namespace core
