// 8-bit BMP reader and writer of the palette mode.
#include "formats/codecs/bmp8.h"

#include "platform/base/bmp_rle.h"
#include "platform/base/byte_reader.h"

#include <algorithm>
#include <cstdlib>

namespace formats {
namespace {

constexpr std::uint32_t kRle8 = 1;

// An RLE8 picture: the palette as long as the header says, where it says, and the codes from
// the pixel offset on; pixels no code reaches take index 0.
void read_rle8(std::span<const std::uint8_t> data, std::int32_t width, std::int32_t height, Bmp8Read& out) {
  platform::ByteReader r(data);
  // read_bmp8 has already checked that 54 header bytes are present and that the width is positive,
  // so these reads need no checks of their own. The pixel offset is at byte 10, the header size at
  // 14 and the colour count at 46.
  r.seek(10);
  const std::uint32_t pixel_offset = r.u32le(), header_size = r.u32le();
  r.seek(46);
  const std::uint32_t colours_used = r.u32le();
  // Compressed rows are stored bottom-up only.
  if (header_size < 40 || header_size > 4096 || height < 0) { out.error = CodecError::BadHeader; return; }
  // A count of 0 stands for the full 256, and larger counts are cut to the 256 entries the palette
  // can hold.
  const std::uint32_t colours = colours_used == 0 ? 256 : std::min<std::uint32_t>(colours_used, 256);
  // The palette follows the header, so a 40-byte header puts it at byte 54. The 4096 limit above
  // keeps this sum small.
  if (!r.seek(14 + header_size) || !r.has(std::size_t(colours) * 4) || pixel_offset > data.size()) {
    out.error = CodecError::Truncated;
    return;
  }
  const auto pal = r.bytes(std::size_t(colours) * 4);
  const auto codes = data.subspan(pixel_offset);
  // Tested before allocate, so that a short file claiming a huge picture is refused before memory
  // is taken for it.
  if (!platform::rle_size_plausible(std::uint64_t(width), std::uint64_t(height), codes.size())) {
    out.error = CodecError::TooLarge;
    return;
  }
  if (const CodecError e = allocate(out.image, width, height); e != CodecError::None) {
    out.error = e;
    return;
  }
  for (std::uint32_t i = 0; i < colours; ++i) {
    // The file stores blue, green, red and an unused byte; the palette here wants red first.
    // Entries beyond the stored count stay 0.
    out.palette[3 * i] = pal[4 * i + 2];
    out.palette[3 * i + 1] = pal[4 * i + 1];
    out.palette[3 * i + 2] = pal[4 * i];
  }
  IndexImage& img = out.image;
  const platform::RleResult e =
      platform::decode_bmp_rle(codes, width, height, false, [&img](int row, int x, const std::uint8_t* indexes, int count) {
        // The decoder counts rows from the bottom: in a picture 100 rows high, its row 0 lands in
        // image row 99.
        std::copy_n(indexes, count, img.pixels.begin() + std::ptrdiff_t(img.height - 1 - row) * img.width + x);
      });
  if (e != platform::RleResult::Ok) {
    out.error = CodecError::Truncated;
    // A partly decoded picture is dropped, so a failed read leaves an empty image.
    out.image = IndexImage();
  }
}

}  // namespace

// The checks run in file order and the first failure decides the error. The image is allocated
// only after the file has proved long enough for its rows.
Bmp8Read read_bmp8(std::span<const std::uint8_t> data) {
  Bmp8Read out;
  platform::ByteReader r(data);
  if (r.str(2) != "BM") { out.error = CodecError::BadSignature; return out; }
  // 18 + 36 = 54, so this one test covers the header fields read below.
  if (!r.seek(18) || !r.has(36)) { out.error = CodecError::Truncated; return out; }
  const std::int32_t width = r.i32le();
  const std::int32_t height = r.i32le();
  r.skip(2);
  out.bit_count = r.u16le();
  if ((out.bit_count & 0xFF) != 8) { out.error = CodecError::WrongDepth; return out; }
  if (width <= 0 || height == 0) { out.error = CodecError::BadHeader; return out; }
  const std::uint32_t compression = r.u32le();
  // Mended: RLE8 pictures opened as stripes of their codes; other compressions are refused, not shown as noise.
  if (compression == kRle8) {
    read_rle8(data, width, height, out);
    return out;
  }
  if (compression != 0) { out.error = CodecError::Unsupported; return out; }
  // A negative height marks rows stored top-down; the program's writer never makes one.
  const bool top_down = height < 0;
  // Widened before abs, because the positive counterpart of -2147483648 does not fit in 32 bits.
  const std::int64_t rows = std::abs(std::int64_t{height});
  const std::uint64_t row_length = bmp8_row_length(std::uint32_t(width));
  if (!r.seek(54) || !r.has(1024)) { out.error = CodecError::Truncated; return out; }
  const auto pal = r.bytes(1024);
  // Dividing what remains avoids a product that could overflow. Width 5 gives rows of 8 bytes, so
  // 800 remaining bytes allow at most 100 rows. The row length cannot be 0, as the width is at
  // least 1.
  if (std::uint64_t(rows) > r.remaining() / row_length) { out.error = CodecError::Truncated; return out; }
  if (const CodecError e = allocate(out.image, width, rows); e != CodecError::None) {
    out.error = e;
    return out;
  }
  for (int i = 0; i < 256; ++i) {
    out.palette[3 * i] = pal[4 * i + 2];
    out.palette[3 * i + 1] = pal[4 * i + 1];
    out.palette[3 * i + 2] = pal[4 * i];
  }
  for (std::int64_t j = 0; j < rows; ++j) {
    const auto row = r.bytes(row_length);
    // For 3 bottom-up rows, the first stored row goes to y = 2 and the last to y = 0.
    const int y = int(top_down ? j : rows - 1 - j);
    // Only the pixels are copied; the padding at the end of the stored row is left out.
    std::copy(row.begin(), row.begin() + width, out.image.pixels.begin() + std::ptrdiff_t(y) * width);
  }
  return out;
}

// The fields are appended in file order, so their sequence and widths fix the layout: adding or
// dropping one shifts all that follow.
std::vector<std::uint8_t> write_bmp8(const IndexImage& img, const core::Palette768& palette,
                                     const ProgressFn& progress) {
  using namespace platform;
  const std::uint32_t w = std::uint32_t(img.width), h = std::uint32_t(img.height);
  const std::uint32_t row_length = bmp8_row_length(w);
  std::vector<std::uint8_t> out;
  out.reserve(kBmp8PixelOffset + std::size_t(row_length) * h);
  out.push_back('B');
  out.push_back('M');
  // The whole file size: a 10 x 4 picture has rows of 12 bytes, giving 1078 + 48 = 1126.
  put_u32le(out, kBmp8PixelOffset + row_length * h);
  put_u32le(out, 0);
  put_u32le(out, kBmp8PixelOffset);
  put_u32le(out, 40);
  put_u32le(out, w);
  put_u32le(out, h);
  put_u16le(out, 1);
  put_u16le(out, 8);
  put_u32le(out, 0);
  put_u32le(out, row_length * h);
  // The fields so far end at byte 38; the remaining 16 header bytes are zero, among them the
  // colour count, where 0 means all 256.
  out.resize(54, 0);
  for (int i = 0; i < 256; ++i) {
    out.push_back(std::uint8_t(palette[3 * i + 2]));
    out.push_back(std::uint8_t(palette[3 * i + 1]));
    out.push_back(std::uint8_t(palette[3 * i]));
    out.push_back(0);
  }
  for (std::uint32_t j = 0; j < h; ++j) {
    const auto first = img.pixels.begin() + std::ptrdiff_t(h - 1 - j) * img.width;
    out.insert(out.end(), first, first + img.width);
    // Pads the row to its stored length, for width 10 with 2 zero bytes; without them the next row
    // would start too early.
    out.resize(out.size() + (row_length - w), 0);
    report_rows(progress, j + 1, h);
  }
  return out;
}

}  // namespace formats
