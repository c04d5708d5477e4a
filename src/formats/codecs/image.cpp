// Picture values: checked allocation, the extension rule and whole-file input and output.
#include "formats/codecs/image.h"

#include "formats/codecs/gif_codec.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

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

bool read_file(const std::string& path, std::vector<std::uint8_t>& out) {
  // Only a regular file's end tells its size: a folder's answers a size no memory holds.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(st)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<std::uint8_t> data;
  bool ok = true;
  try {
    // The size first, read in one go; a file that changes meanwhile is still read to its end,
    // and one that cannot seek (a pipe) in blocks below.
    if (std::filesystem::is_regular_file(st) && std::fseek(f, 0, SEEK_END) == 0) {
      const long size = std::ftell(f);
      std::rewind(f);
      if (size > 0) {
        // A large file lands in fresh pages: on huge pages that is a few faults, not thousands.
        data.reserve(std::size_t(size));
        platform::advise_huge_pages(data.data(), data.capacity());
        data.resize(std::size_t(size));
        data.resize(std::fread(data.data(), 1, data.size(), f));
      }
    } else {
      std::clearerr(f);
    }
    std::uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + got);
    ok = !std::ferror(f);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  std::fclose(f);
  if (ok) out = std::move(data);
  return ok;
}

bool write_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string* why) {
  return platform::replace_file(path, bytes, why);
}

}  // namespace formats
