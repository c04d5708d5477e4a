// ZoomView: enlarges its picture on the fly, only for the exposed rectangle.
#include "platform/zoom_view.h"

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/qt_bridge.h"
#include "platform/std_controls.h"

namespace platform {

ZoomView::ZoomView(TComponent* AOwner) : TImage(AOwner) {
  widget()->setAttribute(Qt::WA_OpaquePaintEvent);
}

ZoomView::~ZoomView() = default;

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

const ZoomView::Columns& ZoomView::columns(const QRect& r, int picture_len) const {
  Columns& c = m_columns;
  if (c.left == r.left() && c.width == r.width() && c.picture_len == picture_len && c.control_len == Width &&
      c.stretch == Stretch)
    return c;
  c.left = r.left(), c.width = r.width(), c.picture_len = picture_len, c.control_len = Width, c.stretch = Stretch;
  // The columns showing the picture are one stretch: source() is -1 before and after it only.
  int i = 0;
  while (i < c.width && source(c.left + i, picture_len, Width) < 0) ++i;
  int end = i;
  while (end < c.width && source(c.left + end, picture_len, Width) >= 0) ++end;
  c.lead = i, c.shown = end - i;
  c.first = c.shown > 0 ? source(c.left + i, picture_len, Width) : 0;
  c.source.clear();
  c.runs.clear();
  if (Stretch) {
    c.source.resize(std::size_t(c.shown));
    for (int k = 0; k < c.shown; ++k) {
      const int sx = source(c.left + i + k, picture_len, Width);
      c.source[std::size_t(k)] = sx;
      if (!c.runs.empty() && c.runs.back().first == sx) ++c.runs.back().second;
      else c.runs.emplace_back(sx, 1);
    }
  }
  return c;
}

void ZoomView::render_into(const TBitmap& b, const QRect& r, std::uint32_t back, std::uint32_t* dst,
                           std::ptrdiff_t stride) const {
  constexpr std::uint32_t kOpaque = 0xFF000000u;
  const Columns& c = columns(r, b.Width);
  const int w = r.width(), lead = c.lead, shown = c.shown, trail = w - lead - shown;
  // Long runs (an enlargement by 8 or more) are filled; shorter ones read through the table.
  const bool fill_runs = !c.runs.empty() && shown >= 8 * int(c.runs.size());
  const std::uint32_t* prev = nullptr;
  int prev_sy = -1;
  for (int j = 0; j < r.height(); ++j, dst += stride) {
    const int sy = source(r.top() + j, b.Height, Height);
    if (prev && sy == prev_sy) {   // enlarged: the same picture row again
      std::memcpy(dst, prev, std::size_t(w) * 4);
      prev = dst;
      continue;
    }
    prev = dst, prev_sy = sy;
    if (sy < 0 || shown == 0) {
      std::fill_n(dst, w, back);
      continue;
    }
    std::fill_n(dst, lead, back);
    std::uint32_t* out = dst + lead;
    const std::uint32_t* src = b.row32(sy);
    if (!Stretch) {
      src += c.first;
      for (int i = 0; i < shown; ++i) out[i] = src[i] | kOpaque;
    } else if (fill_runs) {
      for (const auto& [sx, n] : c.runs) {
        std::fill_n(out, n, src[sx] | kOpaque);
        out += n;
      }
    } else {
      const int* cols = c.source.data();
      for (int i = 0; i < shown; ++i) out[i] = src[cols[i]] | kOpaque;
    }
    std::fill_n(dst + lead + shown, trail, back);
  }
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
  render_into(*shown(), r, back, reinterpret_cast<std::uint32_t*>(img.bits()), img.bytesPerLine() / 4);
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

std::uint32_t* ZoomView::direct_target(QPainter& p, const QRect& r) {
  QPaintEngine* engine = p.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
      engine->paintDevice()->devType() != QInternal::Image)
    return nullptr;
  auto* img = static_cast<QImage*>(engine->paintDevice());
  const QImage::Format f = img->format();
  if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied) || !img->isDetached() ||
      img->devicePixelRatio() != 1.0)
    return nullptr;
  if (p.opacity() != 1.0 ||
      (p.compositionMode() != QPainter::CompositionMode_SourceOver && p.compositionMode() != QPainter::CompositionMode_Source))
    return nullptr;
  const QTransform t = p.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return nullptr;
  // Every pixel of r must be one the painter would write: inside its clip, the system's clip
  // (what of the widget shows and is to be painted) and the image.
  if (p.hasClipping() && !(QRegion(r) - p.clipRegion()).isEmpty()) return nullptr;
  const QRect d = r.translated(int(t.dx()), int(t.dy()));
  const QRegion system = engine->systemClip();
  if (!img->rect().contains(d) || (!system.isEmpty() && !(QRegion(d) - system).isEmpty())) return nullptr;
  return reinterpret_cast<std::uint32_t*>(img->bits() + std::ptrdiff_t(d.top()) * img->bytesPerLine()) + d.left();
}

void ZoomView::paint(QPainter& p) {
  // The widget clips each paint to the exposed rectangle.
  QRect r(0, 0, Width, Height);
  if (p.hasClipping()) r = r.intersected(p.clipBoundingRect().toAlignedRect());
  if (r.isEmpty()) return;
  const QRgb back = to_qcolor(effective_color(this)).rgb();
  show_part(r);
  const TBitmap* b = shown();
  if (!b) {
    p.fillRect(r, QColor::fromRgb(back));
    return;
  }
  // Straight into the window's image when nothing stands between: the same pixels a draw of
  // them would leave, without the copy through a band.
  if (std::uint32_t* at = direct_target(p, r); at) {
    const auto* img = static_cast<QImage*>(p.paintEngine()->paintDevice());
    render_into(*b, r, back, at, img->bytesPerLine() / 4);
    return;
  }
  // Else in bands of rows through one band kept across paints: the copy in between stays small
  // (and in the cache) however large the view, and no repaint allocates it again.
  constexpr int kBand = 64;
  if (!m_band || m_band->width() < r.width())
    m_band = std::make_unique<QImage>(std::max(r.width(), m_band ? m_band->width() : 0), kBand, QImage::Format_RGB32);
  auto* rows = reinterpret_cast<std::uint32_t*>(m_band->bits());
  const std::ptrdiff_t stride = m_band->bytesPerLine() / 4;
  for (int top = r.top(); top <= r.bottom(); top += kBand) {
    const QRect band(r.left(), top, r.width(), std::min(kBand, r.bottom() + 1 - top));
    render_into(*b, band, back, rows, stride);
    p.drawImage(band.topLeft(), *m_band, QRect(0, 0, band.width(), band.height()));
  }
}

}  // namespace platform
