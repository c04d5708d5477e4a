// TBitmap and Qt: QImage conversion for display and the system clipboard's image.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <cstring>

#include "platform/bitmap.h"

namespace platform {

QImage to_qimage(const TBitmap& bmp) {
  QImage img(bmp.Width, bmp.Height, QImage::Format_RGB32);
  for (int y = 0; y < bmp.Height; ++y) {
    const std::uint32_t* src = bmp.row32(y);
    auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
    // Our pixel value 0x??RRGGBB is Qt's QRgb once the fourth byte is made opaque.
    for (int x = 0; x < bmp.Width; ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return img;
}

void assign_qimage(TBitmap& bmp, const QImage& image) {
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  TBitmap fresh;
  fresh.SetSize(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    std::uint32_t* dst = fresh.row32(y);
    for (int x = 0; x < img.width(); ++x) dst[x] = src[x] & 0xFFFFFFu;
  }
  fresh.PixelFormat = pf32bit;
  bmp.adopt_pixels(fresh);
}

bool put_clipboard_bitmap(const TBitmap& bmp) {
  if (!QGuiApplication::instance() || bmp.Empty()) return false;
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return false;
  cb->setImage(to_qimage(bmp));
  return true;
}

bool get_clipboard_bitmap(TBitmap& bmp) {
  if (!QGuiApplication::instance()) return false;
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return false;
  const QImage img = cb->image();
  if (img.isNull()) return false;
  assign_qimage(bmp, img);
  return true;
}

}  // namespace platform
