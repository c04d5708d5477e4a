// BMP files as bytes: the reader behind TBitmap::LoadFromFile and the writer behind SaveToFile.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class TBitmap;

namespace platform {

enum class BmpError {
  None,
  NotBmp,        // no "BM" signature
  Truncated,     // the file ends before its headers, palette or pixels do
  BadHeader,     // a header field that no valid file has (size, planes, palette)
  BadSize,       // width not positive or height 0
  TooLarge,      // more pixels than we agree to hold
  Unsupported,   // a depth or compression we do not read
  BadData,       // compressed pixel data that breaks its own rules
};
const char* bmp_error_text(BmpError e);

// Reads 1, 4, 8, 16, 24 and 32 bits per pixel: uncompressed, RLE8, RLE4 and bit fields;
// bottom-up and top-down rows; the core (OS/2), info, V4 and V5 headers. Every size is checked
// against the bytes before anything is allocated. On success out holds the picture as 32-bit
// pixels (fourth byte: the file's own for uncompressed 32-bit data and alpha fields, else 0) and
// pf32bit; on failure out is unchanged.
BmpError read_bmp(std::span<const std::uint8_t> bytes, TBitmap& out);

// The same read over a file of file_size bytes that arrives in chunks (pull puts up to `most`
// bytes into `into` and says how many, 0 at the end or on a failure): the headers and palette,
// then the rows a band at a time straight into the picture, so that a large file never lies in
// memory beside it (compressed data, smaller than its picture, are read whole). A file that
// ends early, or whose pull fails, is Truncated.
using BmpPull = std::function<std::size_t(std::uint8_t* into, std::size_t most)>;
BmpError read_bmp(const BmpPull& pull, std::uint64_t file_size, TBitmap& out);

// An uncompressed bottom-up BMP with the info header: 24 bits per pixel, or 32 with the fourth
// byte kept as it is in memory.
std::vector<std::uint8_t> write_bmp(const TBitmap& bmp, int bits_per_pixel);

// The same bytes handed to sink in order: the headers, then bands of whole rows of at most
// kBmpBandBytes (one row when a row is longer), so that a large picture is written without a
// second whole copy of it. Stops and returns false as soon as sink returns false.
using BmpSink = std::function<bool(const std::uint8_t* bytes, std::size_t size)>;
inline constexpr std::size_t kBmpBandBytes = std::size_t{1} << 20;
bool write_bmp_bands(const TBitmap& bmp, int bits_per_pixel, const BmpSink& sink);

}  // namespace platform
