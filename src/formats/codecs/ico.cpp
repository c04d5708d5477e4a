// ICO writer (one image, 8 or 24 bits, with mask) and reader of the first icon image.
#include "formats/codecs/ico.h"

#include "formats/codecs/png_codec.h"
#include "platform/base/byte_reader.h"

namespace formats {

namespace {

using platform::put_u16le;
using platform::put_u32le;

// Directory, entry and the 40-byte header shared by both depths.
std::vector<std::uint8_t> ico_head(int w, int h, int bits) {
  // Sizes of everything that follows the header, needed up front because both the directory entry
  // and the header state them. A 16 x 16 image at 8 bits has colour rows of 16 bytes and mask rows
  // of 4, so rows is 20 * 16 = 320 and data_size is 40 + 1024 + 320 = 1384.
  const std::uint32_t rows = (ico_colour_row(std::uint32_t(w), bits) + ico_mask_row(std::uint32_t(w))) * std::uint32_t(h);
  const std::uint32_t data_size = 40 + (bits == 8 ? 1024 : 0) + rows;
  std::vector<std::uint8_t> out;
  put_u16le(out, 0);
  put_u16le(out, 1);
  put_u16le(out, 1);
  // Width and height take one byte each here, so callers must check too_big first; a larger side
  // would be cut to its low byte.
  out.push_back(std::uint8_t(w));
  out.push_back(std::uint8_t(h));
  out.push_back(0);
  out.push_back(0);
  put_u16le(out, 1);
  put_u16le(out, std::uint16_t(bits));
  put_u32le(out, data_size);
  // The image starts right after the 6-byte directory and its single 16-byte entry.
  put_u32le(out, 22);
  put_u32le(out, 40);
  put_u32le(out, std::uint32_t(w));
  // The header height counts colour rows and mask rows together, hence twice the picture;
  // read_dib_entry halves it again.
  put_u32le(out, std::uint32_t(2 * h));
  put_u16le(out, 1);
  put_u16le(out, std::uint16_t(bits));
  put_u32le(out, 0);
  put_u32le(out, rows);
  // The last 16 header bytes stay zero, among them the colours-used field, where zero means the
  // full palette for the depth.
  out.resize(out.size() + 16, 0);
  // Room for the whole file, so the palette, colour rows and mask appended later cause no
  // reallocation.
  out.reserve(22 + data_size);
  return out;
}

// Mask rows, bottom row first: 1 for transparent pixels and for the bits past the width.
template <class IsTransparent>
void put_mask(std::vector<std::uint8_t>& out, int w, int h, IsTransparent transparent, const ProgressFn& progress) {
  const std::uint32_t m = ico_mask_row(std::uint32_t(w));
  for (int y = h - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    // Starting from all ones leaves the padding bits set; only opaque pixels clear theirs,
    // leftmost pixel in the top bit. For x = 9 that is byte 1, bit 0x40.
    out.resize(start + m, 0xFF);
    for (int x = 0; x < w; ++x)
      if (!transparent(x, y)) out[start + std::size_t(x) / 8] &= std::uint8_t(~(0x80 >> (x % 8)));
    // Continues the count where the colour rows stopped: the first mask row reports h + 1, the
    // last 2h.
    report_rows(progress, 2 * h - y, 2 * h);
  }
}

// Also true for an empty picture, so both writers answer GiantSize for a zero side as well.
bool too_big(int w, int h) { return w < 1 || h < 1 || w > kIcoMaxSide || h > kIcoMaxSide; }

// Over the background: alpha blend for 32-bit colour, else the mask rule (and, then xor).
std::uint32_t blend(std::uint8_t r, std::uint8_t g, std::uint8_t b, int a) {
  // Adding 127 rounds to nearest: c = 0 over bg = 255 at a = 128 gives (32385 + 127) / 255 = 127.
  // Alpha 0 yields exactly the background and 255 exactly the colour.
  const auto mix = [a](int c, int bg) { return (c * a + bg * (255 - a) + 127) / 255; };
  return rgb(mix(r, red_of(kIcoBackground)), mix(g, green_of(kIcoBackground)), mix(b, blue_of(kIcoBackground)));
}

Decoded<Image32> read_png_entry(std::span<const std::uint8_t> entry) {
  Decoded<Image32> out;
  PngRead png = read_png(entry);
  if (!png.ok()) { out.error = png.error; return out; }
  out.image = std::move(png.image);
  if (!out.image.alpha.empty()) {
    for (std::size_t i = 0; i < out.image.pixels.size(); ++i) {
      const std::uint32_t c = out.image.pixels[i];
      out.image.pixels[i] = blend(red_of(c), green_of(c), blue_of(c), out.image.alpha[i]);
    }
    // The alpha is now baked into the pixels; dropping the plane keeps a caller from applying it
    // twice.
    out.image.alpha.clear();
  }
  return out;
}

Decoded<Image32> read_dib_entry(std::span<const std::uint8_t> entry) {
  Decoded<Image32> out;
  platform::ByteReader r(entry);
  const std::uint32_t header_size = r.u32le();
  const std::int32_t width = r.i32le();
  const std::int32_t double_height = r.i32le();
  r.skip(2);
  const int bits = r.u16le();
  const std::uint32_t compression = r.u32le();
  r.skip(12);
  const std::uint32_t colours_used = r.u32le();
  if (r.failed()) { out.error = CodecError::Truncated; return out; }
  if (header_size < 40 || width <= 0 || double_height < 2) { out.error = CodecError::BadHeader; return out; }
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
    out.error = CodecError::Unsupported;
    return out;
  }
  // The stored height covers colour and mask rows; an odd value rounds down.
  const std::int32_t height = double_height / 2;
  std::uint32_t palette_size = bits <= 8 ? (1u << bits) : 0;
  // A smaller stated colour count shortens the palette, while zero or an excessive count means the
  // full 1 << bits entries.
  if (bits <= 8 && colours_used != 0 && colours_used < palette_size) palette_size = colours_used;
  // Seeking by the stated header size steps over the fields not read above and any longer header.
  if (!r.seek(header_size) || !r.has(std::size_t(palette_size) * 4)) { out.error = CodecError::Truncated; return out; }
  const auto palette = r.bytes(std::size_t(palette_size) * 4);
  // Rows are padded to 32 bits, computed in 64 bits so that a huge width cannot wrap. Width 10 at
  // 4 bits is 40 bits, so 8 bytes.
  const std::uint64_t colour_row = (std::uint64_t(width) * std::uint64_t(bits) + 31) / 32 * 4;
  const std::uint64_t mask_row = (std::uint64_t(width) + 31) / 32 * 4;
  // Dividing avoids an overflowing product. Passing this check also keeps the subtraction for
  // has_mask from going below zero, and ties the allocation to data that are really present.
  if (std::uint64_t(height) > r.remaining() / colour_row) { out.error = CodecError::Truncated; return out; }
  const std::size_t colour_pos = r.pos();
  const std::size_t mask_pos = colour_pos + std::size_t(colour_row) * std::size_t(height);
  // 32-bit entries may leave the mask out; every other depth needs it.
  const bool has_mask = (r.remaining() - std::size_t(colour_row) * std::size_t(height)) / mask_row >= std::uint64_t(height);
  if (!has_mask && bits != 32) { out.error = CodecError::Truncated; return out; }
  if (const CodecError e = allocate(out.image, width, height); e != CodecError::None) { out.error = e; return out; }

  // A 32-bit image whose alpha bytes are all zero is taken as having no alpha; blending it would
  // give nothing but background. It then follows the mask rule.
  bool any_alpha = false;
  if (bits == 32)
    for (std::int32_t j = 0; j < height && !any_alpha; ++j)
      for (std::int32_t x = 0; x < width; ++x)
        if (entry[colour_pos + std::size_t(j) * colour_row + std::size_t(x) * 4 + 3] != 0) { any_alpha = true; break; }

  for (std::int32_t j = 0; j < height; ++j) {
    const std::uint8_t* row = entry.data() + colour_pos + std::size_t(j) * colour_row;
    const std::uint8_t* mask = has_mask ? entry.data() + mask_pos + std::size_t(j) * mask_row : nullptr;
    // File rows run bottom to top, so file row 0 lands in the last picture row.
    std::uint32_t* px = out.image.pixels.data() + std::size_t(height - 1 - j) * std::size_t(width);
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint8_t r8 = 0, g8 = 0, b8 = 0;
      if (bits >= 24) {
        const std::uint8_t* p = row + std::size_t(x) * std::size_t(bits / 8);
        b8 = p[0];
        g8 = p[1];
        r8 = p[2];
        // Once alpha is in use the mask is ignored, even for pixels it flags.
        if (any_alpha) { px[x] = blend(r8, g8, b8, p[3]); continue; }
      } else {
        const std::size_t bit = std::size_t(x) * std::size_t(bits);
        // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shift 0, the low nibble. An index past a shortened palette stays black.
        const int index = (row[bit / 8] >> (8 - bits - int(bit % 8))) & ((1 << bits) - 1);
        if (std::uint32_t(index) < palette_size) {
          b8 = palette[std::size_t(index) * 4];
          g8 = palette[std::size_t(index) * 4 + 1];
          r8 = palette[std::size_t(index) * 4 + 2];
        }
      }
      const bool masked = mask && ((mask[x / 8] >> (7 - x % 8)) & 1);
      // Masked black gives the plain background, which is why the writers store transparent pixels
      // as black; masked white gives 0, 0, 1.
      px[x] = masked ? kIcoBackground ^ rgb(r8, g8, b8) : rgb(r8, g8, b8);
    }
  }
  return out;
}

}  // namespace

Encoded write_ico8(const IndexImage& img, const core::Palette768& palette, std::optional<std::uint8_t> transparent,
                   const ProgressFn& progress) {
  Encoded out;
  if (too_big(img.width, img.height)) { out.error = CodecError::GiantSize; return out; }
  std::uint8_t replacement = 0;
  if (transparent) {
    // No break in the search, so the last black entry wins. Without one the write fails before any
    // bytes are made, even if no pixel is transparent.
    int black = -1;
    for (int i = 0; i < 256; ++i)
      if (palette[3 * i] == 0 && palette[3 * i + 1] == 0 && palette[3 * i + 2] == 0) black = i;
    if (black < 0) { out.error = CodecError::NoBlack; return out; }
    replacement = std::uint8_t(black);
  }
  const auto is_transparent = [&](int x, int y) { return transparent && img.at(x, y) == *transparent; };
  out.bytes = ico_head(img.width, img.height, 8);
  for (int i = 0; i < 256; ++i) {
    out.bytes.push_back(std::uint8_t(palette[3 * i + 2]));
    out.bytes.push_back(std::uint8_t(palette[3 * i + 1]));
    out.bytes.push_back(std::uint8_t(palette[3 * i]));
    out.bytes.push_back(0);
  }
  const std::uint32_t x_len = ico_colour_row(std::uint32_t(img.width), 8);
  for (int y = img.height - 1; y >= 0; --y) {
    const std::size_t start = out.bytes.size();
    out.bytes.resize(start + x_len, 0);
    for (int x = 0; x < img.width; ++x) out.bytes[start + std::size_t(x)] = is_transparent(x, y) ? replacement : img.at(x, y);
    report_rows(progress, img.height - y, 2 * img.height);
  }
  put_mask(out.bytes, img.width, img.height, is_transparent, progress);
  return out;
}

Encoded write_ico24(const Image32& img, std::optional<std::uint32_t> transparent, const ProgressFn& progress) {
  Encoded out;
  if (too_big(img.width, img.height)) { out.error = CodecError::GiantSize; return out; }
  const auto is_transparent = [&](int x, int y) { return transparent && img.at(x, y) == *transparent; };
  out.bytes = ico_head(img.width, img.height, 24);
  const std::uint32_t x_len = ico_colour_row(std::uint32_t(img.width), 24);
  for (int y = img.height - 1; y >= 0; --y) {
    const std::size_t start = out.bytes.size();
    // The zero fill supplies both the row padding and the black of the transparent pixels skipped
    // below.
    out.bytes.resize(start + x_len, 0);
    for (int x = 0; x < img.width; ++x) {
      if (is_transparent(x, y)) continue;
      const std::uint32_t c = img.at(x, y);
      std::uint8_t* p = out.bytes.data() + start + std::size_t(x) * 3;
      p[0] = blue_of(c);
      p[1] = green_of(c);
      p[2] = red_of(c);
    }
    report_rows(progress, img.height - y, 2 * img.height);
  }
  put_mask(out.bytes, img.width, img.height, is_transparent, progress);
  return out;
}

Decoded<Image32> read_ico(std::span<const std::uint8_t> data) {
  Decoded<Image32> out;
  platform::ByteReader r(data);
  const std::uint16_t reserved = r.u16le();
  const std::uint16_t type = r.u16le();
  const std::uint16_t count = r.u16le();
  if (r.failed() || reserved != 0 || type != 1) { out.error = CodecError::BadSignature; return out; }
  if (count == 0) { out.error = CodecError::BadHeader; return out; }
  // Skips the entry's own size and depth fields; the image data state them again and are what the
  // readers use.
  r.skip(8);
  const std::uint32_t size = r.u32le();
  const std::uint32_t offset = r.u32le();
  if (r.failed()) { out.error = CodecError::Truncated; return out; }
  // Compared by subtraction, since offset + size could wrap in 32 bits; the first test keeps the
  // difference from going negative.
  if (offset > data.size() || size > data.size() - offset) { out.error = CodecError::Truncated; return out; }
  const auto entry = data.subspan(offset, size);
  static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
  // The first four signature bytes choose the reader. An entry too short for them goes to
  // read_dib_entry, which reports it as Truncated.
  if (entry.size() >= 4 && std::equal(entry.begin(), entry.begin() + 4, kPngSignature)) return read_png_entry(entry);
  return read_dib_entry(entry);
}

}  // namespace formats
