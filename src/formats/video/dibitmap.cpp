/*
 * Turns frames into bottom-up DIB headers and pixel rows, and reshapes frames to a given size,
 * kind and palette. InternalGetDIBSizes and InternalGetDIB both take their numbers from
 * InitializeBitmapInfoHeader, so buffers sized with the first fit the second. conform comes before
 * them when frames may differ; it keeps indexes while the palettes agree and otherwise goes
 * through true colour. No state outlives a call.
 */
#include "formats/video/dibitmap.h"

#include <cstring>
#include <unordered_map>

#include "core/resample_kernel.h"

namespace DIBitmap {

namespace {
// Low byte first whatever the host's byte order, and p needs no alignment: 40 becomes 28 00 00 00
// in hex.
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
// Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes of which 15 hold pixels.
std::uint32_t row_bytes(int width, int bits) { return (std::uint32_t(width) * std::uint32_t(bits) + 31) / 32 * 4; }
}  // namespace

void InitializeBitmapInfoHeader(const Frame& Bitmap, BitmapInfoHeader& BI) {
  BI = BitmapInfoHeader{};
  BI.biSize = 40;
  BI.biWidth = Bitmap.width();
  BI.biHeight = Bitmap.height();
  BI.biPlanes = 1;
  BI.biBitCount = Bitmap.paletted ? 8 : 24;
  BI.biClrUsed = Bitmap.paletted ? 256 : 0;
  BI.biSizeImage = row_bytes(BI.biWidth, BI.biBitCount) * std::uint32_t(BI.biHeight);
}

void InternalGetDIBSizes(const Frame& Bitmap, int& InfoHeaderSize, int& ImageSize) {
  BitmapInfoHeader bi;
  InitializeBitmapInfoHeader(Bitmap, bi);
  InfoHeaderSize = bi.biBitCount == 24 ? 40 : 40 + 4 * (1 << bi.biBitCount);
  ImageSize = int(bi.biSizeImage);
}

bool InternalGetDIB(const Frame& Bitmap, std::span<std::uint8_t> BitmapInfo, std::span<std::uint8_t> Bits) {
  int header = 0, image = 0;
  InternalGetDIBSizes(Bitmap, header, image);
  if (BitmapInfo.size() < std::size_t(header) || Bits.size() < std::size_t(image)) return false;
  // An empty frame needs no pixel bytes and so passes the size test; it is refused here, still
  // before the first write.
  if (Bitmap.width() <= 0 || Bitmap.height() <= 0) return false;
  BitmapInfoHeader bi;
  InitializeBitmapInfoHeader(Bitmap, bi);
  std::uint8_t* h = BitmapInfo.data();
  put32(h, bi.biSize);
  put32(h + 4, std::uint32_t(bi.biWidth));
  put32(h + 8, std::uint32_t(bi.biHeight));
  put16(h + 12, bi.biPlanes);
  put16(h + 14, bi.biBitCount);
  put32(h + 16, bi.biCompression);
  put32(h + 20, bi.biSizeImage);
  put32(h + 24, 0);
  put32(h + 28, 0);
  put32(h + 32, bi.biClrUsed);
  put32(h + 36, 0);
  const std::size_t row = row_bytes(bi.biWidth, bi.biBitCount);
  const int w = bi.biWidth, ht = bi.biHeight;
  if (Bitmap.paletted) {
    for (int i = 0; i < 256; ++i) {
      // Table entries run blue, green, red, zero while the palette has red first: entry 2 takes
      // palette values 8, 7 and 6.
      std::uint8_t* e = h + 40 + 4 * i;
      e[0] = std::uint8_t(Bitmap.palette[std::size_t(3 * i + 2)]);
      e[1] = std::uint8_t(Bitmap.palette[std::size_t(3 * i + 1)]);
      e[2] = std::uint8_t(Bitmap.palette[std::size_t(3 * i)]);
      e[3] = 0;
    }
    for (int y = 0; y < ht; ++y) {
      // Frame row 0 is the top one and goes last: with 3 rows, y = 0 lands at 2 * row.
      std::uint8_t* d = Bits.data() + std::size_t(ht - 1 - y) * row;
      std::memcpy(d, Bitmap.index.pixels.data() + std::size_t(y) * std::size_t(w), std::size_t(w));
      // Bits may still hold an earlier frame, so the padding is cleared: 3 bytes for a width of 5.
      std::memset(d + w, 0, row - std::size_t(w));
    }
  } else {
    for (int y = 0; y < ht; ++y) {
      std::uint8_t* d = Bits.data() + std::size_t(ht - 1 - y) * row;
      const std::uint32_t* s = Bitmap.rgb.pixels.data() + std::size_t(y) * std::size_t(w);
      for (int x = 0; x < w; ++x) {
        d[3 * x] = core::blue_of(s[x]);
        d[3 * x + 1] = core::green_of(s[x]);
        d[3 * x + 2] = core::red_of(s[x]);
      }
      std::memset(d + 3 * w, 0, row - 3 * std::size_t(w));
    }
  }
  return true;
}

namespace {
core::Image32 colours_of(const Frame& f) {
  if (!f.paletted) return f.rgb;
  core::Image32 out;
  out.width = f.index.width;
  out.height = f.index.height;
  out.pixels.resize(f.index.pixels.size());
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const int k = f.index.pixels[i];
    out.pixels[i] = core::rgb(f.palette[std::size_t(3 * k)], f.palette[std::size_t(3 * k + 1)],
                              f.palette[std::size_t(3 * k + 2)]);
  }
  return out;
}

// Least squared RGB distance over all 256 entries; on a tie the lower index wins. memo is keyed by
// colour alone, so one map must serve one palette only.
std::uint8_t nearest(const core::Palette768& pal, std::uint32_t c, std::unordered_map<std::uint32_t, std::uint8_t>& memo) {
  const auto hit = memo.find(c);
  if (hit != memo.end()) return hit->second;
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 256; ++i) {
    const long dr = long(core::red_of(c)) - pal[std::size_t(3 * i)];
    const long dg = long(core::green_of(c)) - pal[std::size_t(3 * i + 1)];
    const long db = long(core::blue_of(c)) - pal[std::size_t(3 * i + 2)];
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = i;
    }
  }
  memo.emplace(c, std::uint8_t(best));
  return std::uint8_t(best);
}
}  // namespace

Frame conform(const Frame& f, int width, int height, bool paletted, const core::Palette768& palette) {
  const bool same_size = f.width() == width && f.height() == height;
  if (same_size && f.paletted == paletted && (!paletted || f.palette == palette)) return f;
  Frame out;
  out.paletted = paletted;
  if (paletted) {
    out.palette = palette;
    out.index = core::IndexImage(width, height);
    if (f.paletted && f.palette == palette) {
      // Same colours: indexes are scaled as they are.
      core::Image32 idx;
      idx.width = f.index.width;
      idx.height = f.index.height;
      idx.pixels.assign(f.index.pixels.begin(), f.index.pixels.end());
      // Indexes are entry numbers, not amounts: a mean of 3 and 5 would name entry 4, whose colour
      // may be unrelated. Real colours take the universal resampler below instead.
      if (!same_size) idx = core::resample_simple(idx, width, height);
      for (std::size_t i = 0; i < out.index.pixels.size(); ++i) out.index.pixels[i] = std::uint8_t(idx.pixels[i]);
      return out;
    }
    // Scaling comes before matching, so whatever colours it yields still end up as palette
    // entries.
    core::Image32 c = colours_of(f);
    if (!same_size) c = core::resample_universal(c, width, height);
    std::unordered_map<std::uint32_t, std::uint8_t> memo;
    for (std::size_t i = 0; i < out.index.pixels.size(); ++i) out.index.pixels[i] = nearest(palette, c.pixels[i], memo);
    return out;
  }
  out.rgb = colours_of(f);
  if (!same_size) out.rgb = core::resample_universal(out.rgb, width, height);
  out.rgb.alpha.clear();
  return out;
}

}  // namespace DIBitmap
