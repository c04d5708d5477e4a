// Picture values: checked allocation, the extension rule and whole-file input and output.
#include "formats/codecs/image.h"

#include "formats/codecs/gif_codec.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/base/file_read.h"
#include "platform/base/file_replace.h"
#include "platform/base/plane_memory.h"

namespace formats {

bool start_row_target(const RowTarget& target, int width, int height) {
  try {
    return target.start(width, height);
  } catch (...) {
    return false;
  }
}

CodecError check_picture_size(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return CodecError::BadHeader;
  if (std::uint64_t(height) > kMaxPixels / std::uint64_t(width)) return CodecError::TooLarge;
  return CodecError::None;
}

CodecError allocate(Image32& img, std::int64_t width, std::int64_t height, bool with_alpha) {
  if (const CodecError e = check_picture_size(width, height); e != CodecError::None) return e;
  const std::size_t n = std::size_t(width) * std::size_t(height);
  try {
    // Huge pages asked for before the first touch: the clearing pass then faults a few pages.
    std::vector<std::uint32_t> pixels;
    pixels.reserve(n);
    platform::advise_huge_pages(pixels.data(), n * sizeof(std::uint32_t));
    pixels.resize(n);
    std::vector<std::uint8_t> alpha;
    if (with_alpha) {
      alpha.reserve(n);
      platform::advise_huge_pages(alpha.data(), n);
      alpha.assign(n, 255);
    }
    img.pixels = std::move(pixels);
    img.alpha = std::move(alpha);
  } catch (const std::bad_alloc&) {
    return CodecError::TooLarge;
  }
  img.width = int(width);
  img.height = int(height);
  return CodecError::None;
}

CodecError allocate(IndexImage& img, std::int64_t width, std::int64_t height) {
  if (const CodecError e = check_picture_size(width, height); e != CodecError::None) return e;
  try {
    img.pixels.assign(std::size_t(width) * std::size_t(height), 0);
  } catch (const std::bad_alloc&) {
    return CodecError::TooLarge;
  }
  img.width = int(width);
  img.height = int(height);
  return CodecError::None;
}

std::string upper_extension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot));
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return ext;
}

OpenKind open_kind(std::string_view path) {
  const std::string ext = upper_extension(path);
  if (ext == ".PNG") return OpenKind::Png;
  if (ext == ".GIF") return OpenKind::Gif;
  if (ext == ".WBMP") return OpenKind::Wbmp;
  if (ext == ".JPG") return OpenKind::Jpg;
  if (ext == ".ICO") return OpenKind::Ico;
  return OpenKind::Bmp;
}

bool read_file(const std::string& path, std::vector<std::uint8_t>& out, std::string* why) {
  // Mended: a pipe named as a picture froze the program in its open; only regular files are
  // read, the rest refused at once.
  platform::FileReader file(path);
  std::vector<std::uint8_t> data;
  try {
    if (file.ok() && file.size() > 0) {
      // A large file lands in fresh pages: on huge pages that is a few faults, not thousands.
      data.reserve(std::size_t(file.size()));
      platform::advise_huge_pages(data.data(), data.capacity());
      data.resize(std::size_t(file.size()));
      data.resize(file.read(data.data(), data.size()));
    }
    // A file that grew meanwhile is still read to its end.
    std::uint8_t chunk[65536];
    while (const std::size_t got = file.read(chunk, sizeof chunk)) data.insert(data.end(), chunk, chunk + got);
  } catch (const std::bad_alloc&) {
    if (why) *why = std::strerror(ENOMEM);
    return false;
  }
  if (!file.error().empty()) {
    if (why) *why = file.error();
    return false;
  }
  out = std::move(data);
  return true;
}

bool write_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string* why) {
  return platform::replace_file(path, bytes, why);
}

}  // namespace formats
