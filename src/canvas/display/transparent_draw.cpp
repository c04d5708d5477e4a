// Unit11::DrawTransparentBmp: the keyed copy the text tool, the paste and the tool face use.
#include "canvas/display/transparent_draw.h"

#include <algorithm>
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace Unit11 {
void DrawTransparentBmp(TCanvas* Cnv, int x, int y, TBitmap* Bmp, TColor clTransparent) {
  if (!Cnv || !Bmp || Bmp->Empty() || !Cnv->bitmap()) return;
  TBitmap* target = Cnv->bitmap();
  // The per-pixel result of the mask, AND and XOR copies: the bitmap's pixel wherever it is not
  // the transparent colour, the canvas pixel elsewhere.
  const std::uint32_t key = platform::pixel_of(clTransparent & 0xFFFFFF) & 0xFFFFFFu;
  const TRect clip = Cnv->ClipRect;
  const int w = Bmp->Width, h = Bmp->Height;
  const int x0 = std::max(clip.Left, x), x1 = std::min<long long>(clip.Right, static_cast<long long>(x) + w);
  const int y0 = std::max(clip.Top, y), y1 = std::min<long long>(clip.Bottom, static_cast<long long>(y) + h);
  if (x0 >= x1 || y0 >= y1) return;
  for (int ty = y0; ty < y1; ++ty) {
    const std::uint32_t* src = Bmp->row32(ty - y) + (x0 - x);
    std::uint32_t* dst = target->row32(ty) + x0;
    for (int tx = x0; tx < x1; ++tx, ++src, ++dst)
      if ((*src & 0xFFFFFFu) != key) *dst = *src;
  }
  target->changed();
}
}  // namespace Unit11
