// RLE8 and RLE4 pixel data of palette BMPs: the one decoder of both BMP readers.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

namespace platform {

enum class RleResult {
  Ok,          // an end-of-picture code, or every row filled
  Truncated,   // the data end inside a code or before the picture does
};

// Receives count palette indexes (RLE4: 0..15) of file row `row` (0 is the bottom row) for the
// columns x .. x + count - 1; the decoder only ever hands pixels that lie inside the picture.
using RleSink = std::function<void(int row, int x, const std::uint8_t* indexes, int count)>;

// Decodes the codes of data (from the first pixel byte to the file's end): runs, literal runs
// padded to whole words, end of line, end of picture and jumps right and up. Pixels a code
// sends past its row's end or past the top row are dropped; pixels no code reaches are never
// handed to put.
RleResult decode_bmp_rle(std::span<const std::uint8_t> data, int width, int height, bool four, const RleSink& put);

// A tiny file of jumps could ask for a huge picture: above 2^24 pixels, compressed data must
// bring at least one byte for every 512 pixels before a reader allocates the picture.
bool rle_size_plausible(std::uint64_t width, std::uint64_t rows, std::uint64_t data_bytes);

}  // namespace platform
