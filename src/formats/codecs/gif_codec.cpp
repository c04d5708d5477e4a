// src/formats/codecs/gif_codec.cpp: the GIF reader and writer with their LZW decoder and encoder.
#include "formats/codecs/gif_codec.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "platform/base/byte_reader.h"

namespace formats {

namespace {

constexpr int kMaxCodes = 4096;   // 12-bit LZW string table
constexpr std::int64_t kProgressStep = 1 << 16;

void report(const GifProgressFn& progress, std::int64_t done, std::int64_t total) {
  if (progress) progress(done, total);
}

// Upper bound of the pixels that LZW data of this many bytes can produce: every code is at least
// data_size + 1 bits and stands for at most 4096 pixels.
std::uint64_t decodable_pixels(std::size_t code_bytes, int data_size) {
  return (std::uint64_t(code_bytes) * 8 / std::uint64_t(data_size + 1) + 1) * kMaxCodes;
}

// Places the decoded image (buffer, then background index past its end) on the canvas at
// (left, top), row by row through the interlace order, clipped to the canvas.
void place_image(const std::vector<std::uint8_t>& decoded, const GifFrameInfo& f, std::uint8_t bg,
                 const GifReadOptions& opt, IndexImage& canvas) {
  const std::vector<int> rows = gif_row_order(f.height, f.interlace);
  if (f.left >= canvas.width || f.top >= canvas.height) return;
  const std::size_t span = std::size_t(std::min(f.width, canvas.width - f.left));
  const std::size_t have = decoded.size();
  const bool keyed = f.transparent;
  const std::uint8_t key = std::uint8_t(f.transparent_index);
  for (int s = 0; s < f.height; ++s) {
    const int y = rows[std::size_t(s)] + f.top;
    if (y >= canvas.height) continue;
    std::uint8_t* dst = canvas.pixels.data() + std::size_t(y) * std::size_t(canvas.width) + std::size_t(f.left);
    const std::size_t first = std::size_t(s) * std::size_t(f.width);
    const std::size_t from_buffer = first >= have ? 0 : std::min(span, have - first);
    if (!keyed) {
      if (from_buffer) std::memcpy(dst, decoded.data() + first, from_buffer);
      std::memset(dst + from_buffer, bg, span - from_buffer);
      continue;
    }
    for (std::size_t x = 0; x < span; ++x) {
      const std::uint8_t v = x < from_buffer ? decoded[first + x] : bg;
      if (v == key && !(opt.oldtrans && dst[x] == opt.oldtranscol)) continue;
      dst[x] = v;
    }
  }
}

// Pixels of the rectangle from the screen's corner to the farthest right and bottom edge of any
// image in the file: the first one (whose descriptor and table r has just passed) and every later
// one. A screen far larger than this holds nothing but background.
std::uint64_t images_extent(platform::ByteReader r, const GifFrameInfo& first) {
  std::uint64_t right = std::uint64_t(first.left) + std::uint64_t(first.width);
  std::uint64_t bottom = std::uint64_t(first.top) + std::uint64_t(first.height);
  r.u8();  // minimum code size of the first image
  gif_walk_sub_blocks(r);
  while (r.has(1)) {
    const std::uint8_t introducer = r.u8();
    if (introducer == 0x21) {
      r.u8();
      gif_walk_sub_blocks(r);
      continue;
    }
    if (introducer != 0x2C || !r.has(9)) break;
    const std::uint64_t left = r.u16le(), top = r.u16le(), width = r.u16le(), height = r.u16le();
    const std::uint8_t packed = r.u8();
    if (packed & 0x80) r.skip(std::min(std::size_t(3) << ((packed & 7) + 1), r.remaining()));
    right = std::max(right, left + width);
    bottom = std::max(bottom, top + height);
    r.u8();
    gif_walk_sub_blocks(r);
  }
  return right * bottom;
}

// Screens up to this size are always accepted; past it only when the images cover a fair part.
constexpr std::uint64_t kPlainScreen = 2048 * 2048;
constexpr std::uint64_t kScreenOverExtent = 16;

}  // namespace

bool gif_walk_sub_blocks(platform::ByteReader& r, const std::function<void(std::span<const std::uint8_t>)>& block) {
  for (;;) {
    if (!r.has(1)) return false;
    const std::size_t len = r.u8();
    if (len == 0) return true;
    const std::size_t take = std::min(len, r.remaining());
    const auto bytes = r.bytes(take);
    if (block) block(bytes);
    if (take < len) return false;
  }
}

std::vector<int> gif_row_order(int height, bool interlaced) {
  std::vector<int> rows(std::size_t(std::max(height, 0)));
  if (!interlaced) {
    for (int s = 0; s < height; ++s) rows[std::size_t(s)] = s;
    return rows;
  }
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  std::size_t s = 0;
  for (int pass = 0; pass < 4; ++pass)
    for (int line = kStart[pass]; line < height; line += kStep[pass]) rows[s++] = line;
  return rows;
}

std::size_t gif_lzw_decode(int data_size, std::span<const std::uint8_t> codes, std::span<std::uint8_t> out) {
  // A minimum code size past 11 would put the clear code outside the 4096-entry table.
  if (data_size < 0 || data_size > 11 || out.empty()) return 0;
  // Every table entry is the previous string plus the first pixel of the next one, and those lie
  // side by side in the output: an entry is kept as the offset and length of its pixels there.
  std::array<std::uint32_t, kMaxCodes> offset{};
  std::array<std::uint16_t, kMaxCodes> length{};
  const int clear = 1 << data_size;
  const int end_of_information = clear + 1;
  int available = clear + 2;
  bool have_previous = false;  // a code has been decoded since the last clear
  std::size_t previous_at = 0;  // where the previous code's pixels start
  std::size_t previous_len = 0;
  int code_size = data_size + 1;
  int code_mask = (1 << code_size) - 1;

  std::uint64_t datum = 0;
  int bits = 0;
  const std::uint8_t* src = codes.data();
  const std::size_t src_size = codes.size();
  std::size_t pos = 0;
  std::uint8_t* dst = out.data();
  const std::size_t total = std::min<std::size_t>(out.size(), std::numeric_limits<std::uint32_t>::max());
  std::size_t n = 0;

  while (n < total) {
    if (bits < code_size) {
      while (bits <= 56 && pos < src_size) {
        datum |= std::uint64_t(src[pos++]) << bits;
        bits += 8;
      }
      if (bits < code_size) break;  // data used up: the rest keeps what out held
    }
    const int code = int(datum & std::uint64_t(code_mask));
    datum >>= code_size;
    bits -= code_size;
    if (code > available || code == end_of_information) break;
    if (code == clear) {
      code_size = data_size + 1;
      code_mask = (1 << code_size) - 1;
      available = clear + 2;
      have_previous = false;
      continue;
    }
    if (!have_previous) {
      // The first code after a clear must be a pixel value; an unset entry here would later
      // become its own prefix and loop forever.
      if (code >= clear) break;
      dst[n] = std::uint8_t(code);
      previous_at = n++;
      previous_len = 1;
      have_previous = true;
      continue;
    }
    if (available >= kMaxCodes) break;
    // The new entry: the previous string and the first pixel of this one, which follows it.
    offset[std::size_t(available)] = std::uint32_t(previous_at);
    length[std::size_t(available)] = std::uint16_t(previous_len + 1);
    ++available;
    if ((available & code_mask) == 0 && available < kMaxCodes) {
      ++code_size;
      code_mask += available;
    }
    previous_at = n;
    if (code < clear) {
      dst[n++] = std::uint8_t(code);
      previous_len = 1;
      continue;
    }
    // Copied forward byte by byte: for the entry just made, its last pixel is its first one.
    const std::size_t len = length[std::size_t(code)];
    const std::uint8_t* from = dst + offset[std::size_t(code)];
    const std::size_t room = std::min(len, total - n);
    for (std::size_t k = 0; k < room; ++k) dst[n + k] = from[k];
    n += room;
    previous_len = len;
  }
  return n;
}

GifReadResult read_gif(std::span<const std::uint8_t> file, const GifReadOptions& opt, IndexImage& canvas,
                       core::Palette768& palette) {
  GifReadResult res;
  GifFrameInfo& f = res.frame;
  platform::ByteReader r(file);
  if (!r.has(13)) {
    res.error = CodecError::Truncated;
    return res;
  }
  const auto sig = r.bytes(6);
  f.screen_width = r.u16le();
  f.screen_height = r.u16le();
  const std::uint8_t screen_packed = r.u8();
  const std::uint8_t bg = r.u8();
  r.u8();  // aspect ratio
  f.bppx = (screen_packed & 7) + 1;
  f.lbgindex = bg;
  if (!(sig[0] == 'G' && sig[1] == 'I' && sig[2] == 'F' && sig[3] == '8' && sig[5] == 'a')) {
    res.error = CodecError::BadSignature;
    return res;
  }

  // Everything is built aside and handed over only when the file has read without error.
  core::Palette768 pal{};
  auto read_table = [&](int bppx) {
    const std::size_t entries = std::size_t(1) << bppx;
    if (!r.has(entries * 3)) return false;
    pal.fill(0);
    for (std::size_t i = 0; i < entries * 3; ++i) pal[i] = r.u8();
    return true;
  };
  if ((screen_packed & 0x80) && !read_table(f.bppx)) {
    res.error = CodecError::Truncated;
    return res;
  }

  IndexImage fresh;
  while (r.has(1)) {
    const std::uint8_t introducer = r.u8();
    if (introducer == 0x3B) break;
    if (introducer == 0x21) {
      const std::uint8_t label = r.u8();
      if (label == 0xF9) {
        r.u8();  // block size
        const std::uint8_t packed = r.u8();
        const int delay = r.u16le();
        const std::uint8_t index = r.u8();
        r.u8();  // terminator
        f.delay_ms = delay * 10;
        f.disposal = (packed >> 2) & 7;
        if (f.disposal == 0 || f.disposal > 3) f.disposal = 1;
        f.transparent = (packed & 1) != 0;
        f.transparent_index = index;
      } else {
        gif_walk_sub_blocks(r);
      }
      continue;
    }
    if (introducer != 0x2C) continue;

    if (!r.has(9)) {
      res.error = CodecError::Truncated;
      return res;
    }
    f.left = r.u16le();
    f.top = r.u16le();
    f.width = r.u16le();
    f.height = r.u16le();
    const std::uint8_t packed = r.u8();
    f.interlace = (packed & 0x40) != 0;
    f.bppx = (packed & 7) + 1;
    if ((packed & 0x80) && !read_table(f.bppx)) {
      res.error = CodecError::Truncated;
      return res;
    }
    const std::uint64_t image_pixels = std::uint64_t(f.width) * std::uint64_t(f.height);
    if (image_pixels > opt.max_pixels) {
      res.error = CodecError::TooLarge;
      return res;
    }
    IndexImage* target = &canvas;
    if (!opt.repbm && canvas.pixels.size() != std::size_t(canvas.width) * std::size_t(canvas.height)) {
      res.error = CodecError::BadHeader;  // a given canvas must hold its own size
      return res;
    }
    if (opt.repbm) {
      const std::uint64_t screen = std::uint64_t(f.screen_width) * std::uint64_t(f.screen_height);
      if (screen > opt.max_pixels ||
          (screen > kPlainScreen && screen > kScreenOverExtent * images_extent(r, f))) {
        res.error = CodecError::TooLarge;
        return res;
      }
      if (const CodecError e = allocate(fresh, f.screen_width, f.screen_height); e != CodecError::None) {
        res.error = e;
        return res;
      }
      const bool keyed_fill = opt.usetransrepbm && f.transparent;
      std::fill(fresh.pixels.begin(), fresh.pixels.end(), keyed_fill ? std::uint8_t(f.transparent_index) : bg);
      target = &fresh;
    }
    if (opt.transparent_colour && f.transparent) {
      const std::size_t at = std::size_t(f.transparent_index) * 3;
      pal[at] = *opt.transparent_colour & 255;
      pal[at + 1] = (*opt.transparent_colour >> 8) & 255;
      pal[at + 2] = (*opt.transparent_colour >> 16) & 255;
    }
    if (!opt.nodecode) {
      report(opt.progress, 0, std::int64_t(image_pixels));
      const int data_size = r.u8();
      std::vector<std::uint8_t> codes;
      codes.reserve(r.remaining());
      gif_walk_sub_blocks(r, [&codes](std::span<const std::uint8_t> block) { codes.insert(codes.end(), block.begin(), block.end()); });
      const std::uint64_t room = std::min(image_pixels, decodable_pixels(codes.size(), data_size));
      std::vector<std::uint8_t> decoded;
      try {
        decoded.assign(std::size_t(room), bg);
      } catch (const std::bad_alloc&) {
        res.error = CodecError::TooLarge;
        return res;
      }
      gif_lzw_decode(data_size, codes, decoded);
      place_image(decoded, f, bg, opt, *target);
      report(opt.progress, std::int64_t(image_pixels), std::int64_t(image_pixels));
    }
    res.image_read = true;
    break;
  }

  palette = pal;
  if (res.image_read && opt.repbm) canvas = std::move(fresh);
  return res;
}

namespace {

// The classic GIF compressor's codes: a 12-bit string table, a clear code when it is full,
// codes packed from the low bit up. The strings are found through a table of 16,384 slots with
// linear probing, at most a quarter full; each slot carries the generation of the table it was
// written in, so a clear starts a new generation instead of emptying every slot.
class LzwEncoder {
public:
  LzwEncoder(int init_bits, std::size_t pixel_count)
      : m_init_bits(init_bits), m_clear_code(1 << (init_bits - 1)), m_eof_code(m_clear_code + 1),
        m_capacity(pixel_count * 2 + 64), m_out(new std::uint8_t[m_capacity]) {
    m_n_bits = m_init_bits;
    m_maxcode = (1 << m_n_bits) - 1;
    m_free_ent = m_clear_code + 2;
  }

  void run(std::span<const std::uint8_t> px, const GifProgressFn& progress) {
    output(m_clear_code);
    if (px.empty()) {
      output(m_eof_code);
      flush();
      return;
    }
    std::uint32_t ent = px[0];
    std::uint32_t prev = ent;   // the last pixel taken: the last of ent's string
    const std::size_t total = px.size();
    std::size_t k = 1;
    while (k < total) {
      const std::size_t stop = std::min(total, k + std::size_t(kProgressStep));
      while (k < stop) {
        // Pieces where most pixels repeat the one before take the run path; elsewhere its test
        // would only cost mispredicted branches.
        const std::size_t end = std::min(stop, k + kPiece);
        if (2 * repeats(px, k, end) >= end - k)
          take<true>(px.data(), k, end, ent, prev);
        else
          take<false>(px.data(), k, end, ent, prev);
        k = end;
      }
      report(progress, std::int64_t(k), std::int64_t(total));
    }
    output(int(ent));
    output(m_eof_code);
    flush();
  }

  // The packed codes as sub-blocks of at most 254 bytes, then the zero terminator.
  void append_blocks(std::vector<std::uint8_t>& out) const {
    out.reserve(out.size() + m_size + m_size / 254 + 2);
    for (std::size_t off = 0; off < m_size; off += 254) {
      const std::size_t len = std::min<std::size_t>(254, m_size - off);
      out.push_back(std::uint8_t(len));
      out.insert(out.end(), m_out.get() + off, m_out.get() + off + len);
    }
    out.push_back(0);
  }

private:
  static constexpr std::size_t kPiece = 4096;

  // How many pixels of [from, to) equal the one before them (from >= 1), eight at a time.
  static std::size_t repeats(std::span<const std::uint8_t> px, std::size_t from, std::size_t to) {
    std::size_t n = 0, i = from;
    for (; i + 8 <= to; i += 8) {
      std::uint64_t a, b;
      std::memcpy(&a, px.data() + i, 8);
      std::memcpy(&b, px.data() + i - 1, 8);
      const std::uint64_t x = a ^ b, low = 0x7F7F7F7F7F7F7F7Full;
      // A byte of x is zero exactly where its high bit stays clear in ((x & low) + low) | x.
      const std::uint64_t zero = ~(((x & low) + low) | x | low) >> 7;   // 1 in each such byte
      n += std::size_t((zero * 0x0101010101010101ull) >> 56);
    }
    for (; i < to; ++i) n += px[i] == px[i - 1];
    return n;
  }

  // Pixels [from, to) onto the string ent, whose last pixel is prev.
  template <bool Runs>
  [[gnu::noinline]] void take(const std::uint8_t* px, std::size_t from, std::size_t to, std::uint32_t& ent_io, std::uint32_t& prev_io) {
    std::uint32_t ent = ent_io, prev = prev_io;
    for (std::size_t k = from; k < to; ++k) {
      const std::uint32_t c = px[k];
      // Along a run the string grows by its own last pixel: one load instead of the search.
      if (Runs && c == prev && m_run[ent] != 0) {
        ent = m_run[ent];
        continue;
      }
      const std::uint32_t tagged = m_tag | (c << 12) | ent;   // the string: code ent, then pixel c
      std::uint32_t h = slot_of(tagged);
      while (true) {
        const std::uint32_t key = m_slots[h];
        if (key == tagged) break;
        if ((key & kTagMask) != m_tag) break;   // a slot of an older generation is free
        h = (h + 1) & (kSlots - 1);
      }
      if (m_slots[h] == tagged) {
        if (Runs && c == prev) m_run[ent] = m_codes[h];
        ent = m_codes[h];
        prev = c;
        continue;
      }
      output(int(ent));
      if (m_free_ent < kMaxCodes) {
        const std::uint16_t code = std::uint16_t(m_free_ent++);
        m_codes[h] = code;
        m_slots[h] = tagged;
        m_run[code] = 0;
        if (Runs && c == prev) m_run[ent] = code;
      } else {
        clear_block();
      }
      ent = c;
      prev = c;
    }
    ent_io = ent;
    prev_io = prev;
  }

  static constexpr std::uint32_t kSlots = 1 << 14;
  static constexpr int kTagShift = 20;   // a string is 12 bits of code and 8 of pixel
  static constexpr std::uint32_t kTagMask = ~((std::uint32_t{1} << kTagShift) - 1);
  static_assert(kSlots >= 4 * kMaxCodes, "the table stays at most a quarter full");

  static std::uint32_t slot_of(std::uint32_t tagged) {
    return ((tagged & ~kTagMask) * 0x9E3779B1u) >> (32 - 14);
  }

  void clear_block() {
    m_tag += std::uint32_t{1} << kTagShift;
    if (m_tag == 0) {   // the generations wrapped: empty every slot once
      std::fill(m_slots.begin(), m_slots.end(), 0u);
      m_tag = std::uint32_t{1} << kTagShift;
    }
    m_free_ent = m_clear_code + 2;
    // Codes past the roots are given their run entry as they are made again.
    std::fill(m_run.begin(), m_run.begin() + m_clear_code, std::uint16_t{0});
    m_clear_flg = true;
    output(m_clear_code);
  }

  void output(int code) {
    m_acc |= std::uint64_t(code) << m_acc_bits;
    m_acc_bits += m_n_bits;
    if (m_acc_bits >= 32) {
      put32(std::uint32_t(m_acc));
      m_acc >>= 32;
      m_acc_bits -= 32;
    }
    if (m_free_ent > m_maxcode || m_clear_flg) {
      if (m_clear_flg) {
        m_n_bits = m_init_bits;
        m_maxcode = (1 << m_n_bits) - 1;
        m_clear_flg = false;
      } else {
        ++m_n_bits;
        m_maxcode = m_n_bits == 12 ? kMaxCodes : (1 << m_n_bits) - 1;
      }
    }
  }

  // The bits left after the end code, in whole bytes.
  void flush() {
    for (; m_acc_bits > 0; m_acc_bits -= 8, m_acc >>= 8) {
      if (m_size == m_capacity) grow();
      m_out[m_size++] = std::uint8_t(m_acc);
    }
    m_acc_bits = 0;
  }

  void put32(std::uint32_t v) {
    if (m_capacity - m_size < 4) grow();
    std::uint8_t* p = m_out.get() + m_size;
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
    m_size += 4;
  }

  void grow() {
    const std::size_t capacity = m_capacity * 2;
    std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[capacity]);
    std::memcpy(bigger.get(), m_out.get(), m_size);
    m_out = std::move(bigger);
    m_capacity = capacity;
  }

  const int m_init_bits;
  const int m_clear_code;
  const int m_eof_code;
  int m_n_bits = 0;
  int m_maxcode = 0;
  int m_free_ent = 0;
  bool m_clear_flg = false;
  std::uint64_t m_acc = 0;   // bits not yet stored, the oldest lowest
  int m_acc_bits = 0;
  std::uint32_t m_tag = std::uint32_t{1} << kTagShift;   // the generation of the table, in the high bits
  // On the heap: the encoder may run on a thread with a small stack.
  std::vector<std::uint32_t> m_slots = std::vector<std::uint32_t>(kSlots, 0);   // generation and string; 0 never matches
  std::vector<std::uint16_t> m_codes = std::vector<std::uint16_t>(kSlots, 0);
  // The code of each code's string with its own last pixel once more, 0 while there is none
  // (no string's code is 0: it is a root).
  std::vector<std::uint16_t> m_run = std::vector<std::uint16_t>(kMaxCodes, 0);
  std::size_t m_capacity;
  std::size_t m_size = 0;
  std::unique_ptr<std::uint8_t[]> m_out;
};

void put_u16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(std::uint8_t(v & 255));
  out.push_back(std::uint8_t((v >> 8) & 255));
}

bool fits_u16(int v) { return v >= 0 && v <= 65535; }

}  // namespace

void gif_lzw_encode(std::span<const std::uint8_t> pixels, int init_code_size, std::vector<std::uint8_t>& out,
                    const GifProgressFn& progress) {
  out.push_back(std::uint8_t(init_code_size));
  LzwEncoder enc(init_code_size + 1, pixels.size());
  enc.run(pixels, progress);
  enc.append_blocks(out);
}

GifWriteResult write_gif(const IndexImage& image, const core::Palette768& palette, const GifWriteOptions& opt) {
  GifWriteResult res;
  const int screen_w = opt.userelpos ? opt.screen_width : image.width;
  const int screen_h = opt.userelpos ? opt.screen_height : image.height;
  const int left = opt.userelpos ? opt.left : 0;
  const int top = opt.userelpos ? opt.top : 0;
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) {
    res.error = CodecError::BadHeader;
    return res;
  }
  if (!fits_u16(image.width) || !fits_u16(image.height) || !fits_u16(screen_w) || !fits_u16(screen_h) ||
      !fits_u16(left) || !fits_u16(top)) {
    res.error = CodecError::GiantSize;
    return res;
  }

  // A table too small for the picture's indexes would turn pixels into control codes.
  int bppx = std::clamp(opt.bppx, 1, 8);
  // The highest index has the same highest bit as all the indexes or-ed together.
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (const std::size_t n = image.pixels.size(); i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, image.pixels.data() + i, 8);
    any |= w;
  }
  for (; i < image.pixels.size(); ++i) any |= image.pixels[i];
  any |= any >> 32;
  any |= any >> 16;
  any |= any >> 8;
  const int top_bits = int(any & 255);
  while (bppx < 8 && top_bits >= (1 << bppx)) ++bppx;
  res.bppx = bppx;

  std::vector<std::uint8_t>& out = res.bytes;
  const std::size_t entries = std::size_t(1) << bppx;
  out.reserve(64 + entries * 3 + image.pixels.size() / 2);
  for (char ch : {'G', 'I', 'F', '8', '9', 'a'}) out.push_back(std::uint8_t(ch));
  put_u16(out, screen_w);
  put_u16(out, screen_h);
  out.push_back(std::uint8_t((bppx - 1) | 0xF0));
  const std::uint8_t key = opt.transparent ? std::uint8_t(opt.transparent_index) : 0;
  out.push_back(key);
  out.push_back(0);
  for (std::size_t i = 0; i < entries * 3; ++i) out.push_back(std::uint8_t(palette[i]));

  const std::uint8_t control = std::uint8_t(((opt.disposal & 7) << 2) | (opt.transparent ? 1 : 0));
  out.insert(out.end(), {0x21, 0xF9, 4});
  res.control_pos = std::int64_t(out.size());
  res.control_byte = control;
  out.push_back(control);
  put_u16(out, std::clamp(opt.delay_ms / 10, 0, 65535));
  out.push_back(key);
  out.push_back(0);

  out.push_back(0x2C);
  put_u16(out, left);
  put_u16(out, top);
  put_u16(out, image.width);
  put_u16(out, image.height);
  out.push_back(0);
  gif_lzw_encode(image.pixels, bppx == 1 ? 2 : bppx, out, opt.progress);
  out.push_back(0x3B);
  return res;
}

int gif_count_used(const IndexImage& image, std::array<bool, 256>* used) {
  std::array<bool, 256> seen{};
  for (std::uint8_t v : image.pixels) seen[v] = true;
  if (used) *used = seen;
  return int(std::count(seen.begin(), seen.end(), true));
}

int gif_optimised_bppx(int count) {
  if (count > 128) return 0;
  int bppx = 1;
  while ((1 << bppx) < count) ++bppx;
  return bppx;
}

void gif_compact_palette(IndexImage& image, core::Palette768& palette) {
  std::array<bool, 256> used{};
  gif_count_used(image, &used);
  std::array<std::uint8_t, 256> renumber{};
  core::Palette768 packed{};
  int next = 0;
  for (int i = 0; i < 256; ++i) {
    if (!used[std::size_t(i)]) continue;
    renumber[std::size_t(i)] = std::uint8_t(next);
    for (int k = 0; k < 3; ++k) packed[std::size_t(next * 3 + k)] = palette[std::size_t(i * 3 + k)];
    ++next;
  }
  for (std::uint8_t& v : image.pixels) v = renumber[v];
  palette = packed;
}

}  // namespace formats
