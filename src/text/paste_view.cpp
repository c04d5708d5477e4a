// The loupe and the composed view of paste positioning.
#include "text/paste_view.h"

#include <algorithm>
#include <cmath>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "text/paste_position.h"
#include "text/unit11.h"

namespace text {

namespace {

// The right and bottom edges are exclusive and the rectangle is clipped to the bitmap. After
// clipping, r can lie left of l, and the max(l, r) then makes the row range empty instead of
// letting it run backwards.
void fill(TBitmap& b, int l, int t, int r, int btm, TColor c) {
  const std::uint32_t v = platform::pixel_of(c);
  l = std::max(l, 0), t = std::max(t, 0), r = std::min<int>(r, b.Width), btm = std::min<int>(btm, b.Height);
  for (int y = t; y < btm; ++y) std::fill(b.row32(y) + l, b.row32(y) + std::max(l, r), v);
}
void put(TBitmap& b, int x, int y, TColor c) {
  if (x >= 0 && y >= 0 && x < b.Width && y < b.Height) b.row32(y)[x] = platform::pixel_of(c);
}
// A closed 1-pixel square outline through (l, t) and (r, b), both corners included.
void outline(TBitmap& b, int l, int t, int r, int btm, TColor c) {
  for (int x = l; x <= r; ++x) put(b, x, t, c), put(b, x, btm, c);
  for (int y = t; y <= btm; ++y) put(b, l, y, c), put(b, r, y, c);
}
TColor half(TColor c) { return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2); }

}  // namespace

void draw_loupe(TBitmap& loupe, const TBitmap& src, long double cx, long double cy) {
  loupe.SetSize(kLoupeSize, kLoupeSize);
  fill(loupe, 0, 0, kLoupeSize, kLoupeSize, clWhite);
  const TColor grey = RGB(220, 220, 220);
  for (int i = 0; i < kLoupeCells; ++i)
    for (int j = 0; j < kLoupeCells; ++j) {
      // Cell 5 is the centre: with cx = 20.7, i = 5 gives column 20 and i = 0 gives 15. The floor
      // matters left of zero, where -0.5 must become -1 and count as outside; truncation would
      // show column 0 twice.
      const int sx = int(std::floor(i + cx - 5)), sy = int(std::floor(j + cy - 5));
      const int l = kLoupeCell * i, t = kLoupeCell * j;
      if (sx < 0 || sy < 0 || sx >= src.Width || sy >= src.Height) {
        fill(loupe, l + 1, t + 1, l + 9, t + 9, clWhite);
        fill(loupe, l + 6, t + 1, l + 9, t + 4, grey);
        fill(loupe, l + 1, t + 6, l + 4, t + 9, grey);
        continue;
      }
      const TColor c = src.pixel_color(sx, sy);
      fill(loupe, l + 1, t + 1, l + 10, t + 10, c);
      // The outline reaches l + 10, which is the first line of the next cell, so neighbours share
      // their border and the later cell draws over it. This sharing is why the loupe is 11 * 10 +
      // 1 pixels wide.
      outline(loupe, l, t, l + 10, t + 10, half(c));
    }
  const TColor mark = cursor_contrast(src.pixel_color(int(std::floor(cx)), int(std::floor(cy))));
  // The centre cell starts at 5 * 10 = 50. Its frame has to follow the loop, or the cells to the
  // right and below would paint over the shared border.
  outline(loupe, 50, 50, 60, 60, mark);
  // The outer frame: four lines whose end points stay undrawn, so its corners are left out.
  for (int x = 50; x <= 60; ++x) put(loupe, x, 49, mark), put(loupe, x, 61, mark);
  for (int y = 50; y <= 60; ++y) put(loupe, 61, y, mark), put(loupe, 49, y, mark);
  loupe.changed();
}

void compose_view(TBitmap& view, const TBitmap& buf, const ViewOverlay& overlay, int x, int y) {
  view.Assign(&buf);
  // The contrast is taken from buf, so the overlay under the cursor does not change the colour of
  // the mark.
  const TColor mark = cursor_contrast(buf.pixel_color(x, y));
  TBitmap* bmp = overlay.bitmap;
  if (bmp && !bmp->Empty()) {
    const int left = anchored_origin(x, bmp->Width, overlay.column_anchor);
    const int top = anchored_origin(y, bmp->Height, overlay.row_anchor);
    if (overlay.pastemode == 1) {
      view.Canvas->CopyMode = cmSrcCopy;
      view.Canvas->CopyRect(TRect(left, top, left + bmp->Width, top + bmp->Height), bmp->Canvas,
                            TRect(0, 0, bmp->Width, bmp->Height));
    } else {
      const TColor key = overlay.pastemode == 2 ? overlay.cltrans : text_key_colour(overlay.text_colour);
      Unit11::DrawTransparentBmp(view.Canvas, left, top, bmp, key);
    }
  }
  // The mark is drawn after the overlay so that the bitmap cannot cover it.
  TCanvas* c = view.Canvas;
  c->Pen->Color = mark;
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->Pen->Mode = pmCopy;
  // Equal start and end points make Arc draw the whole ellipse. The box excludes its right and
  // bottom edge, so it spans x - 3 to x + 3 and stays centred on the cursor pixel.
  c->Arc(x - 3, y - 3, x + 4, y + 4, x - 3, y - 3, x - 3, y - 3);
  c->Pixels[x][y] = RGB(255, 0, 0);
}

}  // namespace text
