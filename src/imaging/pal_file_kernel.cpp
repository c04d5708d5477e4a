// src/imaging/pal_file_kernel.cpp: reading and writing the .pal layout.
#include "imaging/pal_file_kernel.h"

#include <algorithm>

namespace imaging {

std::optional<Rgb768> read_pal(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPalFileSize) return std::nullopt;
  Rgb768 pal{};
  std::copy_n(bytes.begin(), kPalFileSize, pal.begin());
  return pal;
}

std::vector<std::uint8_t> write_pal(const Rgb768& pal) { return {pal.begin(), pal.end()}; }

}  // namespace imaging
