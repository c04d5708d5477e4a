// BMP reader and writer over byte spans: headers checked first, sizes by division, one error path.
#include "platform/bmp_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/bitmap.h"
#include "platform/base/bmp_rle.h"
#include "platform/base/byte_reader.h"

namespace platform {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
// Pixels we agree to hold: the same bound as TBitmap::SetSize.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

struct Header {
  std::uint32_t data_offset = 0;
  std::uint32_t header_size = 0;
  std::int64_t width = 0, height = 0;
  std::uint32_t planes = 1, bits = 0, compression = kRgb, colours_used = 0;
  std::array<std::uint32_t, 4> masks{};   // red, green, blue, alpha
  bool has_masks = false;
  std::size_t palette_offset = 0;
  std::size_t palette_entry = 4;   // 3 for the core header
};

BmpError read_header(ByteReader& r, Header& h) {
  if (!r.has(2)) return BmpError::Truncated;
  if (r.u16le() != 0x4D42) return BmpError::NotBmp;
  if (!r.has(16)) return BmpError::Truncated;
  r.skip(8);   // file size and reserved words: often wrong in the wild, never needed
  h.data_offset = r.u32le();
  h.header_size = r.u32le();
  if (h.header_size == 12) {   // core header: 16-bit sizes, palette of three-byte entries
    if (!r.has(8)) return BmpError::Truncated;
    h.width = r.u16le();
    h.height = r.u16le();
    h.planes = r.u16le();
    h.bits = r.u16le();
    h.palette_entry = 3;
  } else {
    if (h.header_size < 16 || h.header_size > 4096) return BmpError::BadHeader;
    if (!r.has(h.header_size - 4)) return BmpError::Truncated;
    // Shorter OS/2 headers end early; the fields they lack read as 0.
    std::array<std::uint8_t, 120> f{};
    const auto body = r.bytes(h.header_size - 4);
    std::copy_n(body.begin(), std::min<std::size_t>(body.size(), f.size()), f.begin());
    ByteReader fr{std::span<const std::uint8_t>(f)};
    h.width = fr.i32le();
    h.height = fr.i32le();
    h.planes = fr.u16le();
    h.bits = fr.u16le();
    h.compression = fr.u32le();
    fr.skip(12);   // image size, resolution
    h.colours_used = fr.u32le();
    fr.skip(4);    // important colours
    for (auto& m : h.masks) m = fr.u32le();
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
      h.has_masks = true;
      const std::size_t inside = h.header_size >= 56 ? 4 : h.header_size >= 52 ? 3 : 0;
      if (inside < 3) {   // the masks follow the 40-byte header
        const std::size_t extra = h.compression == kAlphaBitFields ? 4 : 3;
        if (!r.has(extra * 4)) return BmpError::Truncated;
        for (std::size_t i = 0; i < extra; ++i) h.masks[i] = r.u32le();
        if (extra == 3) h.masks[3] = 0;
      } else if (inside == 3) {
        h.masks[3] = 0;
      }
    }
  }
  h.palette_offset = r.pos();
  if (h.planes != 1) return BmpError::BadHeader;
  if (h.width <= 0 || h.height == 0) return BmpError::BadSize;
  return BmpError::None;
}

std::uint64_t row_stride(std::uint64_t width, std::uint32_t bits) { return (width * bits + 31) / 32 * 4; }

// One channel taken out by its mask and scaled to 0..255.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0, width = 0;
  explicit Field(std::uint32_t m) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    width = std::popcount(m);
  }
  std::uint32_t operator()(std::uint32_t v) const {
    if (!mask) return 0;
    const std::uint32_t x = (v & mask) >> shift;
    if (width >= 8) return x >> (width - 8);
    const std::uint32_t top = (1u << width) - 1;
    return (x * 255 + top / 2) / top;
  }
};

bool masks_valid(const Header& h) {
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t m = h.masks[std::size_t(i)];
    if (!m) continue;
    if (h.bits == 16 && m > 0xFFFFu) return false;
    // A mask is one run of ones; masks may not overlap.
    if (std::popcount(m) != 32 - std::countl_zero(m) - std::countr_zero(m)) return false;
    for (int j = 0; j < i; ++j)
      if (m & h.masks[std::size_t(j)]) return false;
  }
  return (h.masks[0] | h.masks[1] | h.masks[2]) != 0;
}

// Palette of 1-, 4- and 8-bit pictures as pixel values; missing entries stay black.
BmpError read_palette(std::span<const std::uint8_t> bytes, const Header& h, std::array<std::uint32_t, 256>& pal) {
  pal.fill(0);
  const std::uint32_t max = 1u << h.bits;
  std::uint32_t count = h.colours_used ? h.colours_used : max;
  if (h.palette_entry == 3) count = max;
  if (count > max) {
    if (count > 0x10000) return BmpError::BadHeader;
    count = max;   // a few writers over-count; the indices cannot reach past max anyway
  }
  ByteReader r(bytes);
  if (!r.seek(h.palette_offset) || count > r.remaining() / h.palette_entry) return BmpError::Truncated;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto e = r.bytes(h.palette_entry);
    pal[i] = std::uint32_t(e[0]) | (std::uint32_t(e[1]) << 8) | (std::uint32_t(e[2]) << 16);
  }
  return BmpError::None;
}

// Rows of the file come bottom-up unless the height is negative.
int target_row(const Header& h, std::int64_t file_row, int height) {
  return h.height > 0 ? int(height - 1 - file_row) : int(file_row);
}

// Uncompressed rows; next_row gives the file's rows in their order (nullptr: the file ended).
template <class NextRow>
BmpError decode_plain(NextRow next_row, const Header& h, const std::array<std::uint32_t, 256>& pal, TBitmap& out) {
  const int w = out.Width, ht = out.Height;
  const Field red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);
  const bool fields = h.has_masks || h.bits == 16;
  for (int fy = 0; fy < ht; ++fy) {
    const std::uint8_t* src = next_row();
    if (!src) return BmpError::Truncated;
    std::uint32_t* dst = out.row32(target_row(h, fy, ht));
    switch (h.bits) {
      case 1:
      case 4:
      case 8: {
        const unsigned per_byte = 8 / h.bits, mask = (1u << h.bits) - 1;
        for (int x = 0; x < w; ++x) {
          const unsigned byte = src[unsigned(x) / per_byte];
          const unsigned shift = 8 - h.bits * (unsigned(x) % per_byte + 1);
          dst[x] = pal[(byte >> shift) & mask];
        }
        break;
      }
      case 24:
        for (int x = 0; x < w; ++x, src += 3)
          dst[x] = std::uint32_t(src[0]) | (std::uint32_t(src[1]) << 8) | (std::uint32_t(src[2]) << 16);
        break;
      case 16:
      case 32:
        for (int x = 0; x < w; ++x) {
          std::uint32_t v;
          if (h.bits == 16) {
            v = std::uint32_t(src[0]) | (std::uint32_t(src[1]) << 8);
            src += 2;
          } else {
            v = std::uint32_t(src[0]) | (std::uint32_t(src[1]) << 8) | (std::uint32_t(src[2]) << 16) |
                (std::uint32_t(src[3]) << 24);
            src += 4;
          }
          dst[x] = fields ? (blue(v) | (green(v) << 8) | (red(v) << 16) | (alpha(v) << 24)) : v;
        }
        break;
    }
  }
  return BmpError::None;
}

// RLE8 and RLE4 through the shared decoder; pixels no code reaches take palette entry 0, as
// they do in the palette mode's reader.
BmpError decode_rle(std::span<const std::uint8_t> bytes, const Header& h,
                    const std::array<std::uint32_t, 256>& pal, TBitmap& out) {
  const int ht = out.Height;
  for (int y = 0; y < ht; ++y) std::fill_n(out.row32(y), int(out.Width), pal[0]);
  const RleResult e = decode_bmp_rle(bytes.subspan(h.data_offset), out.Width, ht, h.compression == kRle4,
                                     [&](int row, int x, const std::uint8_t* indexes, int count) {
                                       std::uint32_t* dst = out.row32(target_row(h, row, ht)) + x;
                                       for (int i = 0; i < count; ++i) dst[i] = pal[indexes[i]];
                                     });
  return e == RleResult::Ok ? BmpError::None : BmpError::Truncated;
}

}  // namespace

const char* bmp_error_text(BmpError e) {
  switch (e) {
    case BmpError::None: return "no error";
    case BmpError::NotBmp: return "not a BMP file";
    case BmpError::Truncated: return "the file is truncated";
    case BmpError::BadHeader: return "the BMP header is damaged";
    case BmpError::BadSize: return "the picture size is not valid";
    case BmpError::TooLarge: return "the picture is too large";
    case BmpError::Unsupported: return "this kind of BMP is not supported";
    case BmpError::BadData: return "the pixel data is damaged";
  }
  return "unknown error";
}

namespace {

// What reading needs once the headers passed their checks.
struct Layout {
  Header h;
  std::array<std::uint32_t, 256> pal{};
  std::uint64_t width = 0, rows = 0, stride = 0;
  bool rle = false;
};

// The headers and palette from head (the file's first bytes: all of them, or at least through
// the palette) checked against the whole file's size, before anything is allocated.
BmpError read_layout(std::span<const std::uint8_t> head, std::uint64_t file_size, Layout& l) {
  ByteReader r(head);
  Header& h = l.h;
  if (const BmpError e = read_header(r, h); e != BmpError::None) return e;

  l.rle = h.compression == kRle8 || h.compression == kRle4;
  switch (h.bits) {
    case 1: case 4: case 8: case 24: case 16: case 32: break;
    default: return BmpError::Unsupported;
  }
  if (h.compression == kRle8 && h.bits != 8) return BmpError::BadHeader;
  if (h.compression == kRle4 && h.bits != 4) return BmpError::BadHeader;
  if (l.rle && h.height < 0) return BmpError::BadHeader;   // compressed pictures are bottom-up only
  if (h.has_masks && ((h.bits != 16 && h.bits != 32) || !masks_valid(h))) return BmpError::BadHeader;
  if (!l.rle && !h.has_masks && h.compression != kRgb) return BmpError::Unsupported;
  if (h.bits == 16 && !h.has_masks) {   // 16 bits without fields: five bits per channel
    h.masks = {0x7C00u, 0x03E0u, 0x001Fu, 0u};
  }

  l.width = std::uint64_t(h.width);
  l.rows = std::uint64_t(h.height < 0 ? -h.height : h.height);
  if (l.width > 0x7FFFFFFF || l.rows > 0x7FFFFFFF || l.rows > kMaxPixels / l.width) return BmpError::TooLarge;
  if (h.data_offset > file_size) return BmpError::Truncated;
  const std::uint64_t data_size = file_size - h.data_offset;
  l.stride = row_stride(l.width, h.bits);
  if (l.rle) {
    if (!rle_size_plausible(l.width, l.rows, data_size)) return BmpError::TooLarge;
  } else {
    // Divide, never multiply: rows * stride could overflow for a lying header.
    if (l.rows > data_size / l.stride) return BmpError::Truncated;
  }
  if (h.bits <= 8) return read_palette(head, h, l.pal);
  return BmpError::None;
}

// Pixels into a fresh bitmap that out takes over only when they are all read, so that out
// stays whole on failure.
template <class Decode>
BmpError read_pixels(const Layout& l, TBitmap& out, Decode decode) {
  TBitmap picture;   // only now allocate
  picture.SetSize(int(l.width), int(l.rows));
  if (const BmpError e = decode(picture); e != BmpError::None) return e;
  picture.PixelFormat = pf32bit;
  out.adopt_pixels(picture);
  return BmpError::None;
}

// Enough of a file's start for its headers and palette: the largest header, masks and 256
// four-byte colours.
constexpr std::size_t kHeadBytes = std::size_t{16} << 10;

// Up to size bytes from pull into `into` (fewer only where the file ends).
std::size_t pull_full(const BmpPull& pull, std::uint8_t* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size)
    if (const std::size_t got = pull(into + done, size - done)) done += got;
    else break;
  return done;
}

}  // namespace

BmpError read_bmp(std::span<const std::uint8_t> bytes, TBitmap& out) {
  Layout l;
  if (const BmpError e = read_layout(bytes, bytes.size(), l); e != BmpError::None) return e;
  return read_pixels(l, out, [&](TBitmap& picture) {
    if (l.rle) return decode_rle(bytes, l.h, l.pal, picture);
    const std::uint8_t* row = bytes.data() + l.h.data_offset;
    return decode_plain([&row, &l] { return std::exchange(row, row + l.stride); }, l.h, l.pal, picture);
  });
}

BmpError read_bmp(const BmpPull& pull, std::uint64_t file_size, TBitmap& out) {
  std::vector<std::uint8_t> head(std::size_t(std::min<std::uint64_t>(file_size, kHeadBytes)));
  head.resize(pull_full(pull, head.data(), head.size()));
  Layout l;
  if (const BmpError e = read_layout(head, file_size, l); e != BmpError::None) return e;
  if (l.rle || l.h.data_offset > head.size()) {
    // Compressed data (smaller than its picture), or pixels far from the headers: read whole.
    const std::size_t had = head.size();
    head.resize(std::size_t(file_size));
    head.resize(had + pull_full(pull, head.data() + had, head.size() - had));
    return read_bmp(head, out);
  }
  return read_pixels(l, out, [&](TBitmap& picture) {
    // Rows from the rest of the head first, then a band of whole rows at a time.
    const std::size_t stride = std::size_t(l.stride);
    const std::size_t band_rows = std::clamp<std::size_t>(kBmpBandBytes / stride, 1, std::size_t(l.rows));
    std::vector<std::uint8_t> band(band_rows * stride);
    std::size_t in_head = l.h.data_offset, in_band = 0, band_end = 0;
    const auto next_row = [&]() -> const std::uint8_t* {
      if (in_head + stride <= head.size()) return head.data() + std::exchange(in_head, in_head + stride);
      if (in_band == band_end) {
        // The head's end, the start of a row, begins the band.
        const std::size_t carried = head.size() - std::min(in_head, head.size());
        std::copy(head.begin() + std::ptrdiff_t(head.size() - carried), head.end(), band.begin());
        in_head = head.size();
        band_end = carried + pull_full(pull, band.data() + carried, band.size() - carried);
        band_end -= band_end % stride;
        in_band = 0;
        if (band_end == 0) return nullptr;
      }
      return band.data() + std::exchange(in_band, in_band + stride);
    };
    return decode_plain(next_row, l.h, l.pal, picture);
  });
}

bool write_bmp_bands(const TBitmap& bmp, int bits_per_pixel, const BmpSink& sink) {
  const int bits = bits_per_pixel == 24 ? 24 : 32;
  const int w = bmp.Width, ht = bmp.Height;
  const std::size_t stride = std::size_t(row_stride(std::uint64_t(w), std::uint32_t(bits)));
  const std::uint32_t image = std::uint32_t(stride) * std::uint32_t(ht), offset = 14 + 40;
  std::vector<std::uint8_t> band;
  band.reserve(offset);
  put_u16le(band, 0x4D42);
  put_u32le(band, offset + image);
  put_u32le(band, 0);
  put_u32le(band, offset);
  put_u32le(band, 40);
  put_u32le(band, std::uint32_t(w));
  put_u32le(band, std::uint32_t(ht));
  put_u16le(band, 1);
  put_u16le(band, std::uint16_t(bits));
  put_u32le(band, kRgb);
  put_u32le(band, image);
  put_u32le(band, 3780);   // 96 pixels per inch
  put_u32le(band, 3780);
  put_u32le(band, 0);
  put_u32le(band, 0);
  if (!sink(band.data(), band.size())) return false;
  const int rows_per_band = int(std::clamp<std::size_t>(kBmpBandBytes / std::max<std::size_t>(stride, 1), 1, std::size_t(std::max(ht, 1))));
  band.assign(stride * std::size_t(rows_per_band), 0);   // the padding bytes stay 0
  for (int top = ht - 1; top >= 0; top -= rows_per_band) {
    const int rows = std::min(rows_per_band, top + 1);
    for (int k = 0; k < rows; ++k) {
      const std::uint32_t* row = bmp.row32(top - k);
      std::uint8_t* out = band.data() + std::size_t(k) * stride;
      if (bits == 32 && std::endian::native == std::endian::little) {
        std::memcpy(out, row, std::size_t(w) * 4);   // the fourth byte kept as in memory
      } else if (bits == 32) {
        for (int x = 0; x < w; ++x, out += 4)
          for (int b = 0; b < 4; ++b) out[b] = std::uint8_t(row[x] >> (8 * b));
      } else {
        for (int x = 0; x < w; ++x, out += 3) {
          out[0] = std::uint8_t(row[x]);
          out[1] = std::uint8_t(row[x] >> 8);
          out[2] = std::uint8_t(row[x] >> 16);
        }
      }
    }
    if (!sink(band.data(), std::size_t(rows) * stride)) return false;
  }
  return true;
}

std::vector<std::uint8_t> write_bmp(const TBitmap& bmp, int bits_per_pixel) {
  std::vector<std::uint8_t> out;
  const int w = bmp.Width, h = bmp.Height;
  out.reserve(14 + 40 + std::size_t(row_stride(std::uint64_t(std::max(w, 0)), bits_per_pixel == 24 ? 24 : 32)) *
                            std::size_t(std::max(h, 0)));
  write_bmp_bands(bmp, bits_per_pixel, [&out](const std::uint8_t* p, std::size_t n) {
    out.insert(out.end(), p, p + n);
    return true;
  });
  return out;
}

}  // namespace platform
