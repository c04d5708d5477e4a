// MPO and JPS pairs over the JPEG codec, and the names of L/R pairs.
#include "formats/codecs/stereo_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "formats/codecs/jpeg_codec.h"
#include "platform/base/byte_reader.h"

namespace formats {

namespace {

constexpr std::uint8_t kMarker = 0xFF, kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA;

// Row y of a picture from column x.
const std::uint32_t* row_at(const Image32& img, int x, int y) {
  return img.pixels.data() + std::size_t(y) * std::size_t(img.width) + std::size_t(x);
}

bool same_size(const Image32& a, const Image32& b) {
  return a.width == b.width && a.height == b.height && a.width > 0 && a.height > 0;
}

// Columns x0 .. x0 + w - 1 of src.
Image32 columns(const Image32& src, int x0, int w) {
  Image32 out;
  if (allocate(out, w, src.height) != CodecError::None) return out;
  for (int y = 0; y < src.height; ++y)
    std::memcpy(&out.at(0, y), row_at(src, x0, y), std::size_t(w) * sizeof(std::uint32_t));
  return out;
}

}  // namespace

MpoSplit locate_mpo_second(std::span<const std::uint8_t> data) {
  MpoSplit r;
  platform::ByteReader in(data);
  if (in.u8() != kMarker || in.u8() != kSoi || in.failed()) {
    r.error = in.failed() ? CodecError::Truncated : CodecError::BadSignature;
    return r;
  }
  std::uint8_t m1 = 0, m2 = 0;
  // Two bytes; a marker may be preceded by any number of FF fill bytes, which belong to it.
  const auto next_pair = [&] {
    m1 = in.u8();
    m2 = in.u8();
    while (m1 == kMarker && m2 == kMarker && !in.failed()) m2 = in.u8();
  };
  next_pair();
  bool scan = false;   // the first image's entropy-coded data have begun
  while (!in.failed() && !(m1 == kMarker && m2 == kEoi) && !scan) {
    const int length = in.u16be();
    if (in.failed()) break;
    if (length - 2 <= 0) {
      r.error = CodecError::BadHeader;
      return r;
    }
    if (!in.skip(std::size_t(length - 2))) break;
    // Scan data follow a start-of-scan header even when their first byte is a stuffed FF 00,
    // which a marker test alone would take for a segment.
    if (m1 == kMarker && m2 == kSos) {
      scan = true;
      break;
    }
    next_pair();
    if (in.failed()) break;
    if (m1 != kMarker) scan = true;
  }
  if (in.failed()) {
    r.error = CodecError::Truncated;
    return r;
  }
  if (scan) {
    // After a scan has begun only FF D9 ends the first image; byte stuffing keeps it out of
    // the scan data.
    std::size_t at = in.pos();
    if (m1 != kMarker || m2 != kSos) at -= 2;   // the two bytes just read belong to the scan
    bool ended = false;
    for (std::size_t i = at; i + 1 < data.size(); ++i)
      if (data[i] == kMarker && data[i + 1] == kEoi) {
        if (!in.seek(i + 2)) break;
        ended = true;
        break;
      }
    if (!ended) {
      r.error = CodecError::Truncated;
      return r;
    }
  }
  // Padding or a trailer may lie between the two images.
  for (std::size_t i = in.pos(); i + 1 < data.size(); ++i)
    if (data[i] == kMarker && data[i + 1] == kSoi) {
      r.second = i;
      return r;
    }
  r.error = CodecError::Truncated;
  return r;
}

StereoPair read_mpo(std::span<const std::uint8_t> data) {
  StereoPair p;
  const MpoSplit split = locate_mpo_second(data);
  if (split.error != CodecError::None) {
    p.error = split.error;
    return p;
  }
  Decoded<Image32> first = read_jpeg(data.first(split.second));
  if (!first.ok()) {
    p.error = first.error;
    return p;
  }
  Decoded<Image32> second = read_jpeg(data.subspan(split.second));
  if (!second.ok()) {
    p.error = second.error;
    return p;
  }
  p.left = std::move(first.image);
  p.right = std::move(second.image);
  return p;
}

Encoded write_mpo(const Image32& left, const Image32& right, int quality) {
  Encoded out;
  if (!same_size(left, right)) {
    out.error = CodecError::BadHeader;
    return out;
  }
  out = write_jpeg(left, quality);
  if (!out.ok()) return out;
  Encoded second = write_jpeg(right, quality);
  if (!second.ok()) return second;
  try {
    out.bytes.insert(out.bytes.end(), second.bytes.begin(), second.bytes.end());
  } catch (const std::bad_alloc&) {
    out.bytes.clear();
    out.error = CodecError::WriteFailed;
  }
  return out;
}

StereoPair read_jps(std::span<const std::uint8_t> data) {
  StereoPair p;
  Decoded<Image32> whole = read_jpeg(data);
  if (!whole.ok()) {
    p.error = whole.error;
    return p;
  }
  const int d = whole.image.width / 2;
  if (d < 1) {
    p.error = CodecError::BadHeader;
    return p;
  }
  p.left = columns(whole.image, d, d);
  p.right = columns(whole.image, 0, d);
  if (p.left.pixels.empty() || p.right.pixels.empty()) {
    p.left = Image32{};
    p.right = Image32{};
    p.error = CodecError::TooLarge;
  }
  return p;
}

Encoded write_jps(const Image32& left, const Image32& right, int quality) {
  Encoded out;
  if (!same_size(left, right)) {
    out.error = CodecError::BadHeader;
    return out;
  }
  const int w = left.width, h = left.height;
  Image32 both;
  if (const CodecError e = allocate(both, 2 * std::int64_t{w}, h); e != CodecError::None) {
    out.error = e;
    return out;
  }
  for (int y = 0; y < h; ++y) {
    std::memcpy(&both.at(0, y), row_at(right, 0, y), std::size_t(w) * sizeof(std::uint32_t));
    std::memcpy(&both.at(w, y), row_at(left, 0, y), std::size_t(w) * sizeof(std::uint32_t));
  }
  return write_jpeg(both, quality);
}

namespace {
// Where the extension starts (its dot), or npos; only a dot in the file name counts.
std::size_t extension_dot(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
  return dot;
}
}  // namespace

LrNames lr_names_to_read(const std::string& chosen) {
  const std::size_t dot = extension_dot(chosen);
  const std::size_t end = dot == std::string::npos ? chosen.size() : dot;
  std::string ext = chosen.substr(end);
  for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
  // The letter before the extension gives way to L or R; a name of no letter keeps its folder.
  const std::size_t slash = chosen.find_last_of('/');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const std::string base = chosen.substr(0, end > name_start ? end - 1 : end);
  return {base + "L" + ext, base + "R" + ext};
}

LrNames lr_names_to_write(const std::string& saved) {
  const std::size_t dot = extension_dot(saved);
  const std::size_t end = dot == std::string::npos ? saved.size() : dot;
  const std::string base = saved.substr(0, end), ext = saved.substr(end);
  return {base + "L" + ext, base + "R" + ext};
}

}  // namespace formats
