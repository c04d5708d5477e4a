// Shared by the codec tests: pictures, refused files, and (from tests/support) temporary folders and
// ImageMagick as an independent decoder.
#pragma once
#include "formats/codecs/image.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace codec_test {

using support::magick_rgba;
using support::run;
using support::TempDir;

// Our picture in the same RGBA layout (alpha 255 where the picture has no plane).
inline std::vector<std::uint8_t> to_rgba(const formats::Image32& img) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    out.push_back(formats::red_of(img.pixels[i]));
    out.push_back(formats::green_of(img.pixels[i]));
    out.push_back(formats::blue_of(img.pixels[i]));
    out.push_back(img.alpha.empty() ? 255 : img.alpha[i]);
  }
  return out;
}

inline formats::Image32 make_image(int w, int h, std::uint32_t (*colour)(int x, int y)) {
  formats::Image32 img;
  EXPECT_EQ(formats::allocate(img, w, h), formats::CodecError::None);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = colour(x, y);
  return img;
}

inline void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  ASSERT_TRUE(formats::write_file(path, bytes)) << path;
}

inline std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(formats::read_file(path, bytes)) << path;
  return bytes;
}

// A row of a table of refused files.
struct BadFile {
  const char* what;
  std::vector<std::uint8_t> file;
  formats::CodecError error;
};

// A copy of file with bytes written over it from offset at.
inline std::vector<std::uint8_t> patched(std::vector<std::uint8_t> file, std::size_t at,
                                         const std::vector<std::uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(at));
  return file;
}

inline std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// The bytes handed out at most `piece` at a time (so that markers, chunk headers and the
// signature fall across pieces); *taken, when given, counts the bytes handed out.
inline formats::ByteSource pieces_of(std::span<const std::uint8_t> data, std::size_t piece,
                                     std::size_t* taken = nullptr) {
  auto at = std::make_shared<std::size_t>(0);
  return {[data, piece, at, taken](std::uint8_t* into, std::size_t most) {
            const std::size_t n = std::min({most, piece, data.size() - *at});
            std::copy_n(data.begin() + std::ptrdiff_t(*at), n, into);
            *at += n;
            if (taken) *taken = *at;
            return n;
          },
          data.size()};
}

}  // namespace codec_test
