// ZoomView: enlarges its picture on the fly, only for the exposed rectangle.
#include "platform/zoom_view.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/qt_bridge.h"
#include "platform/std_controls.h"

namespace platform {

ZoomView::ZoomView(TComponent* AOwner) : TImage(AOwner) {
  widget()->setAttribute(Qt::WA_OpaquePaintEvent);
}

const TBitmap* ZoomView::shown() const {
  const TBitmap* b = Source ? Source() : static_cast<const TBitmap*>(Picture->Bitmap);
  return b && !b->Empty() ? b : nullptr;
}

int ZoomView::source(int pos, int picture_len, int control_len) const {
  if (pos < 0 || picture_len == 0) return -1;
  if (!Stretch) return pos < picture_len ? pos : -1;
  if (pos >= control_len) return -1;
  return int((std::int64_t{2} * pos + 1) * picture_len / (std::int64_t{2} * control_len));
}

void ZoomView::show_part(const QRect& r) const {
  const TBitmap* b = shown();
  if (!OnShowPart || !b || r.isEmpty()) return;
  const auto span = [this](int from, int to, int picture_len, int control_len, int& lo, int& hi) {
    from = std::max(from, 0);
    to = std::min(to, Stretch ? control_len - 1 : picture_len - 1);
    if (from > to) return false;
    lo = source(from, picture_len, control_len);
    hi = source(to, picture_len, control_len) + 1;
    return lo >= 0 && hi > lo;
  };
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  if (!span(r.left(), r.right(), b->Width, Width, x1, x2) || !span(r.top(), r.bottom(), b->Height, Height, y1, y2)) return;
  OnShowPart(TRect(x1, y1, x2, y2));
}

TColor ZoomView::colour_at(int x, int y) const {
  if (!shown()) return -1;
  show_part(QRect(x, y, 1, 1));
  const TBitmap* b = shown();
  const int sx = source(x, b->Width, Width), sy = source(y, b->Height, Height);
  if (sx < 0 || sy < 0) return -1;
  return b->pixel_color(sx, sy);
}

QImage ZoomView::render(const QRect& r) const {
  QImage img(std::max(r.width(), 0), std::max(r.height(), 0), QImage::Format_RGB32);
  if (img.isNull()) return img;
  const QRgb back = to_qcolor(effective_color(this)).rgb();
  if (!shown()) {
    img.fill(back);
    return img;
  }
  show_part(r);
  const TBitmap* b = shown();
  std::vector<int> cols(std::size_t(img.width()));
  for (int i = 0; i < img.width(); ++i) cols[std::size_t(i)] = source(r.left() + i, b->Width, Width);
  const std::size_t row_bytes = std::size_t(img.width()) * 4;
  int last_sy = -2;
  for (int j = 0; j < img.height(); ++j) {
    auto* dst = reinterpret_cast<QRgb*>(img.scanLine(j));
    const int sy = source(r.top() + j, b->Height, Height);
    if (sy == last_sy && j > 0) {   // enlarged: the same picture row again
      std::memcpy(dst, img.constScanLine(j - 1), row_bytes);
      continue;
    }
    last_sy = sy;
    if (sy < 0) {
      std::fill(dst, dst + img.width(), back);
      continue;
    }
    const std::uint32_t* src = b->row32(sy);
    if (!Stretch) {   // 1:1: a straight run of the row, then the background
      const int from = std::max(r.left(), 0), to = std::min(r.left() + img.width(), int(b->Width));
      int i = 0;
      for (; i < std::min(from - r.left(), img.width()); ++i) dst[i] = back;
      for (int x = from; x < to; ++x, ++i) dst[i] = src[x] | 0xFF000000u;
      for (; i < img.width(); ++i) dst[i] = back;
      continue;
    }
    for (int i = 0; i < img.width(); ++i) {
      const int sx = cols[std::size_t(i)];
      dst[i] = sx < 0 ? back : (src[sx] | 0xFF000000u);
    }
  }
  return img;
}

void ZoomView::picture_part_changed(const TRect& r) {
  const TBitmap* b = shown();
  if (!widget() || !b) return;
  QRect shown(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  if (Stretch) {
    // Control pixels whose centres fall in the rectangle, with one pixel to spare each side.
    const auto scaled = [](int v, int control_len, int picture_len) {
      return int(std::int64_t{v} * control_len / picture_len);
    };
    const int x1 = scaled(r.Left, Width, b->Width) - 1, x2 = scaled(r.Right, Width, b->Width) + 2;
    const int y1 = scaled(r.Top, Height, b->Height) - 1, y2 = scaled(r.Bottom, Height, b->Height) + 2;
    shown = QRect(x1, y1, x2 - x1, y2 - y1);
  }
  widget()->update(shown);
}

void ZoomView::paint(QPainter& p) {
  // The widget clips each paint to the exposed rectangle.
  QRect r(0, 0, Width, Height);
  if (p.hasClipping()) r = r.intersected(p.clipBoundingRect().toAlignedRect());
  if (r.isEmpty()) return;
  show_part(r);
  // In bands of rows: the copy in between stays small (and in the cache) however large the view.
  constexpr int kBand = 64;
  for (int top = r.top(); top <= r.bottom(); top += kBand) {
    const QRect band(r.left(), top, r.width(), std::min(kBand, r.bottom() + 1 - top));
    p.drawImage(band.topLeft(), render(band));
  }
}

}  // namespace platform
