// tests/support/giflib_oracle.h: giflib in memory, the independent GIF decoder and encoder that
// the codec's tests and bench compare against. Header only: its includers link giflib.
#pragma once
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace giflib_oracle {

struct Decoded {
  bool ok = false;
  int screen_width = 0, screen_height = 0, background = 0;
  int left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  std::vector<std::uint8_t> raster;                 // de-interlaced by giflib
  std::vector<std::array<std::uint8_t, 3>> colours;  // the local table, else the global one
  bool has_control = false;
  GraphicsControlBlock control{};
};

namespace detail {
struct Source {
  std::span<const std::uint8_t> data;
  std::size_t pos = 0;
};
inline int read_fn(GifFileType* g, GifByteType* buf, int len) {
  auto* s = static_cast<Source*>(g->UserData);
  const std::size_t n = std::min<std::size_t>(std::size_t(len), s->data.size() - s->pos);
  std::memcpy(buf, s->data.data() + s->pos, n);
  s->pos += n;
  return int(n);
}
inline int write_fn(GifFileType* g, const GifByteType* buf, int len) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(g->UserData);
  out->insert(out->end(), buf, buf + len);
  return len;
}
}  // namespace detail

// The first image of a GIF as giflib reads it.
inline Decoded decode(std::span<const std::uint8_t> bytes) {
  Decoded d;
  detail::Source src{bytes, 0};
  int err = 0;
  GifFileType* g = DGifOpen(&src, detail::read_fn, &err);
  if (!g) return d;
  if (DGifSlurp(g) == GIF_OK && g->ImageCount > 0) {
    const SavedImage& im = g->SavedImages[0];
    d.ok = true;
    d.screen_width = g->SWidth;
    d.screen_height = g->SHeight;
    d.background = g->SBackGroundColor;
    d.left = im.ImageDesc.Left;
    d.top = im.ImageDesc.Top;
    d.width = im.ImageDesc.Width;
    d.height = im.ImageDesc.Height;
    d.interlace = im.ImageDesc.Interlace;
    d.raster.assign(im.RasterBits, im.RasterBits + std::size_t(d.width) * std::size_t(d.height));
    const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : g->SColorMap;
    for (int i = 0; map && i < map->ColorCount; ++i)
      d.colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    d.has_control = DGifSavedExtensionToGCB(g, 0, &d.control) == GIF_OK;
  }
  DGifCloseFile(g, &err);
  return d;
}

struct Image {
  int screen_width = 0, screen_height = 0, background = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> pixels;                 // rows from the top
  std::vector<std::array<std::uint8_t, 3>> colours;  // a power of two entries, the global table
  std::optional<GraphicsControlBlock> control;
  bool local_table = false;  // write the colours as a local table instead of a global one
};

// A one-image GIF89a written by giflib's encoder.
inline std::vector<std::uint8_t> encode(const Image& im) {
  std::vector<std::uint8_t> out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, detail::write_fn, &err);
  if (!g) return {};
  EGifSetGifVersion(g, true);
  ColorMapObject* map = GifMakeMapObject(int(im.colours.size()), nullptr);
  for (std::size_t i = 0; i < im.colours.size(); ++i)
    map->Colors[i] = GifColorType{im.colours[i][0], im.colours[i][1], im.colours[i][2]};
  int bits = 1;
  while ((1 << bits) < int(im.colours.size())) ++bits;
  bool good = EGifPutScreenDesc(g, im.screen_width, im.screen_height, bits, im.background,
                                im.local_table ? nullptr : map) == GIF_OK;
  if (good && im.control) {
    GifByteType ext[4];
    EGifGCBToExtension(&*im.control, ext);
    good = EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
  }
  good = good && EGifPutImageDesc(g, im.left, im.top, im.width, im.height, false,
                                  im.local_table ? map : nullptr) == GIF_OK;
  std::vector<std::uint8_t> row(std::size_t(im.width));
  for (int y = 0; good && y < im.height; ++y) {
    std::memcpy(row.data(), im.pixels.data() + std::size_t(y) * std::size_t(im.width), row.size());
    good = EGifPutLine(g, row.data(), im.width) == GIF_OK;
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  if (!good) return {};
  return out;
}

}  // namespace giflib_oracle
