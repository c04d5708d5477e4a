// TBitmap and Qt: QImage conversion for display and the system clipboard's image.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/bitmap.h"

namespace platform {

namespace {
// Rows are converted top to bottom, and between gets the running total, not the band's size: 10
// rows with band_rows 4 give between(4), between(8), between(10).
QImage to_qimage(const TBitmap& bmp, int band_rows, const std::function<void(int done)>& between) {
  QImage img(bmp.Width, bmp.Height, QImage::Format_RGB32);
  // With a band of 0 or less, done would never advance and the loop would not end.
  const int band = std::max(band_rows, 1);
  for (int done = 0; done < bmp.Height;) {
    const int end = std::min<int>(bmp.Height, done + band);
    for (int y = done; y < end; ++y) {
      // Both row32 and scanLine count from the top, so no flip is needed despite the bottom-up
      // storage.
      const std::uint32_t* src = bmp.row32(y);
      auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
      // Our pixel value 0x??RRGGBB is Qt's QRgb once the fourth byte is made opaque.
      for (int x = 0; x < bmp.Width; ++x) dst[x] = src[x] | 0xFF000000u;
    }
    done = end;
    if (between) between(done);
  }
  return img;
}
}  // namespace

QImage to_qimage(const TBitmap& bmp) { return to_qimage(bmp, bmp.Height, {}); }

void assign_qimage(TBitmap& bmp, const QImage& image) {
  // One known 32-bit layout, whatever the source format, is what makes the QRgb cast below valid.
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  TBitmap fresh;
  fresh.SetSize(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    std::uint32_t* dst = fresh.row32(y);
    // Drops Qt's opaque byte: 0xFF102030 is stored as 0x00102030, as pixel_of would give.
    for (int x = 0; x < img.width(); ++x) dst[x] = src[x] & 0xFFFFFFu;
  }
  fresh.PixelFormat = pf32bit;
  // Handed over only after every row is converted, so an exception before this leaves bmp
  // untouched.
  bmp.adopt_pixels(fresh);
}

bool put_clipboard_bitmap(const TBitmap& bmp) { return put_clipboard_bitmap(bmp, bmp.Height, {}); }

bool put_clipboard_bitmap(const TBitmap& bmp, int band_rows, const std::function<void(int done)>& between) {
  // Qt's clipboard needs a live application object.
  if (!QGuiApplication::instance() || bmp.Empty()) return false;
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return false;
  cb->setImage(to_qimage(bmp, band_rows, between));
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
