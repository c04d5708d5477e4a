// Plain picture values shared by the codecs: no bitmaps, no forms, no globals.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/progress.h"

namespace formats {

// The plain picture values and the progress callback are the core's.
using core::Image32;
using core::IndexImage;
using core::ProgressFn;
using core::red_of;
using core::green_of;
using core::blue_of;
using core::rgb;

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

inline void report_rows(const ProgressFn& progress, std::int64_t done, std::int64_t total) {
  if (progress) progress(done, total);
}

// Where a reader writes a picture whose rows live elsewhere: start gets the size once the header
// is read (false, or a throw, when there is no room), row(y) gives row y of 4-byte pixels.
struct RowTarget {
  std::function<bool(int width, int height)> start;
  std::function<std::uint32_t*(int y)> row;
};

// The target's start, with a throw counted as no room (nothing may unwind through a C library).
bool start_row_target(const RowTarget& target, int width, int height);

// Data that arrive in pieces: read puts up to `most` bytes into `into` and says how many, 0 at
// the end (and where reading fails); size is the whole length, known before the first piece.
struct ByteSource {
  std::function<std::size_t(std::uint8_t* into, std::size_t most)> read;
  std::uint64_t size = 0;
};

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

// Whole file in or out. read_file fails (false) on a missing or unreadable file, or one that is
// no regular file (platform::FileReader: a pipe is never waited on), with the reason in *why;
// write_file creates or replaces the file as a whole (platform::replace_file) and reports false
// when any byte could not be written, leaving an old file whole, with the system's words in *why.
bool read_file(const std::string& path, std::vector<std::uint8_t>& out, std::string* why = nullptr);
bool write_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string* why = nullptr);

}  // namespace formats
