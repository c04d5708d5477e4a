// WBMP type 0 writer and reader.
#include "formats/codecs/wbmp.h"

#include "platform/base/byte_reader.h"

namespace formats {

namespace {

// Converts between pictures and one-bit WBMP data, whose sides are stored in groups of 7 bits with
// the top bit marking that another byte follows. The writer checks the sides, emits the header and
// then packs rows, with wbmp_white choosing each bit. The reader takes the same path backwards and
// checks both sides and the remaining length before it allocates, so its row loop needs no further
// tests.
void put_size(std::vector<std::uint8_t>& out, int v) {
  if (v >= 128) out.push_back(std::uint8_t(((v / 128) & 127) | 128));
  out.push_back(std::uint8_t(v & 127));
}

// One or two bytes; a second byte with its top bit set means a size we do not take.
CodecError read_size(platform::ByteReader& r, int& v) {
  const std::uint8_t b = r.u8();
  if (r.failed()) return CodecError::Truncated;
  if ((b & 128) == 0) { v = b & 127; return CodecError::None; }
  const std::uint8_t e = r.u8();
  if (r.failed()) return CodecError::Truncated;
  if (e & 128) return CodecError::GiantSize;
  // Size 300 is stored as 0x82 0x2C and comes back as 2 * 128 + 44.
  v = ((b & 127) * 128) | (e & 127);
  return CodecError::None;
}

}  // namespace

Encoded write_wbmp(const Image32& img, const ProgressFn& progress) {
  Encoded out;
  // The original writer would emit a wrong size field past 16383; refuse instead.
  if (img.width < 1 || img.height < 1 || img.width > kWbmpMaxSide || img.height > kWbmpMaxSide) {
    out.error = CodecError::GiantSize;
    return out;
  }
  // Rows are padded to whole bytes: width 8 takes 1 byte, width 9 takes 2.
  const std::size_t row_bytes = std::size_t(img.width - 1) / 8 + 1;
  out.bytes = {0, 0};
  put_size(out.bytes, img.width);
  put_size(out.bytes, img.height);
  out.bytes.reserve(out.bytes.size() + row_bytes * std::size_t(img.height));
  for (int y = 0; y < img.height; ++y) {
    const std::size_t start = out.bytes.size();
    // The new row starts as zeros, so black pixels and padding need no writing and only white bits
    // are set; x = 10 sets 0x20 in the second byte.
    out.bytes.resize(start + row_bytes, 0);
    for (int x = 0; x < img.width; ++x)
      if (wbmp_white(img.at(x, y), x, y)) out.bytes[start + std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
    report_rows(progress, y + 1, img.height);
  }
  return out;
}

Decoded<Image32> read_wbmp(std::span<const std::uint8_t> data, const ProgressFn& progress) {
  Decoded<Image32> out;
  platform::ByteReader r(data);
  const std::uint8_t type = r.u8();
  if (r.failed()) { out.error = CodecError::Truncated; return out; }
  if (type != 0) { out.error = CodecError::BadSignature; return out; }
  // The second header byte must be present, but its value is ignored.
  r.u8();
  if (r.failed()) { out.error = CodecError::Truncated; return out; }
  int w = 0, h = 0;
  if (const CodecError e = read_size(r, w); e != CodecError::None) { out.error = e; return out; }
  if (const CodecError e = read_size(r, h); e != CodecError::None) { out.error = e; return out; }
  // Must come before row_bytes, where w - 1 would turn into a huge size for width 0.
  if (w == 0 || h == 0) { out.error = CodecError::BadSignature; return out; }
  const std::size_t row_bytes = std::size_t(w - 1) / 8 + 1;
  // Dividing avoids a product of height and row size, and a short file fails before memory is
  // taken for its picture. Bytes after the last row are accepted.
  if (std::size_t(h) > r.remaining() / row_bytes) { out.error = CodecError::Truncated; return out; }
  if (const CodecError e = allocate(out.image, w, h); e != CodecError::None) { out.error = e; return out; }
  for (int y = 0; y < h; ++y) {
    const auto row = r.bytes(row_bytes);
    for (int x = 0; x < w; ++x)
      out.image.at(x, y) = (row[std::size_t(x) / 8] >> (7 - x % 8)) & 1 ? 0x00FFFFFFu : 0u;
    report_rows(progress, y + 1, h);
  }
  return out;
}

}  // namespace formats
