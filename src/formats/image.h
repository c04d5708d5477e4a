// Plain picture values shared by the codecs: no bitmaps, no forms, no globals.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace formats {

// Largest picture a codec will allocate (pixels); bigger headers are refused before allocation.
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

// Why a codec gave up. The caller maps it to the program's message; codecs never show UI.
enum class CodecError {
  None,
  Truncated,      // the data end before what the header announces
  BadSignature,   // not the format the caller asked for
  BadHeader,      // a header field out of its range
  WrongDepth,     // a valid file of a depth this reader does not take
  TooLarge,       // more pixels than kMaxPixels, or the allocation failed
  GiantSize,      // a size field longer than the format's writer ever produces
  Corrupt,        // data that break the format's rules (bad checksums, bad compressed data)
  Unsupported,    // a valid file the library cannot turn into RGB
  NoBlack,        // a transparent 8-bit icon needs black in the palette
  WriteFailed,    // the library or the file system refused to write
};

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

// The palette picture of the codecs (index plane, top row first) lives with the GIF codec.
struct IndexImage;

template <class T>
struct Decoded {
  T image;
  CodecError error = CodecError::None;
  bool ok() const { return error == CodecError::None; }
};

struct Encoded {
  std::vector<std::uint8_t> bytes;
  CodecError error = CodecError::None;
  bool ok() const { return error == CodecError::None; }
};

// Called by a kernel after each whole row with rows done and the total, for the caller's
// progress bar; it may repaint but never re-enters the kernel. Same type as GifProgressFn.
using ProgressFn = std::function<void(std::int64_t done, std::int64_t total)>;
inline void report_rows(const ProgressFn& progress, std::int64_t done, std::int64_t total) {
  if (progress) progress(done, total);
}

constexpr std::uint8_t red_of(std::uint32_t c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t green_of(std::uint32_t c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t blue_of(std::uint32_t c) { return std::uint8_t((c >> 16) & 0xFF); }
constexpr std::uint32_t rgb(int r, int g, int b) {
  return std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16);
}

// BadHeader for a non-positive side, TooLarge past kMaxPixels, else None.
CodecError check_picture_size(std::int64_t width, std::int64_t height);

// Sizes a picture, refusing non-positive sizes, more than kMaxPixels and failed allocations
// (then the picture is left empty). with_alpha also sizes the alpha plane, filled with 255.
CodecError allocate(Image32& img, std::int64_t width, std::int64_t height, bool with_alpha = false);
CodecError allocate(IndexImage& img, std::int64_t width, std::int64_t height);

// Upper-cased (ASCII) extension of the file name, from its last "." after the last "/":
// "a/photo.Jpg" gives ".JPG", a name without a dot gives "".
std::string upper_extension(std::string_view path);

// Which reader the central open routine uses: the extension is compared whole, so ".jpeg"
// is not JPEG and falls to the BMP reader like every unknown extension.
enum class OpenKind { Png, Gif, Wbmp, Jpg, Ico, Bmp };
OpenKind open_kind(std::string_view path);

// Whole file in or out. read_file fails (false) on a missing or unreadable file; write_file
// creates or replaces the file and reports false when any byte could not be written.
bool read_file(const std::string& path, std::vector<std::uint8_t>& out);
bool write_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace formats
