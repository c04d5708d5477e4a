// TPicture and TImage.
#include "platform/image.h"

#include <QImage>
#include <QPaintEvent>

#include "platform/qt_bridge.h"

// ---- TPicture

TPicture::~TPicture() { delete m_bitmap; }

TBitmap* TPicture::get_bitmap() const {
  if (!m_bitmap) {
    m_bitmap = new TBitmap();
    auto* self = const_cast<TPicture*>(this);
    // OnChange is looked up when the bitmap changes, so a handler set after the bitmap was made is
    // still called.
    m_bitmap->OnChange = [self](TObject*) {
      if (self->OnChange) self->OnChange(self);
    };
  }
  return m_bitmap;
}

void TPicture::set_bitmap(TBitmap* b) { Assign(b); }

void TPicture::Assign(const TBitmap* bitmap) {
  // Assigning the held bitmap to itself does nothing and fires nothing. Null for a holder without
  // a bitmap goes on: one is created and assigned null.
  if (bitmap == m_bitmap && bitmap) return;
  get_bitmap()->Assign(bitmap);   // Assign runs OnChange
}

void TPicture::Assign(const TPicture* other) { Assign(other ? other->m_bitmap : nullptr); }

void TPicture::LoadFromFile(const AnsiString& file_name) { get_bitmap()->LoadFromFile(file_name); }

void TPicture::SaveToFile(const AnsiString& file_name) const { get_bitmap()->SaveToFile(file_name); }

// ---- TImage

TImage::TImage(TComponent* AOwner) : TControl(AOwner), Picture(new TPicture()) {
  Width.set_quietly(105);
  Height.set_quietly(105);
  Picture->OnChange = [this](TObject*) { picture_changed(); };
  auto repaint = [this] { update_widget(); };
  Stretch.on_set(repaint);
  Center.on_set(repaint);
  Proportional.on_set(repaint);
  Transparent.on_set(repaint);
  // Switching this on fits the bounds to the picture at once; switching it off only repaints and
  // keeps them.
  AutoSize.on_set([this] { picture_changed(); });
  auto* w = new platform::Host<QWidget>();
  w->setFocusPolicy(Qt::NoFocus);
  attach(w);
}

TImage::~TImage() { delete Picture; }

TCanvas* TImage::get_canvas() const {
  TBitmap* bmp = Picture->Bitmap;
  // Only an empty bitmap takes the control's size; one with pixels keeps its own.
  if (bmp->Empty()) bmp->SetSize(Width, Height);
  return bmp->Canvas;
}

void TImage::picture_changed() {
  // An empty picture leaves the bounds alone. Both sizes are set quietly, then applied together.
  if (AutoSize && !Picture->Empty()) {
    Width.set_quietly(Picture->Width);
    Height.set_quietly(Picture->Height);
    apply_bounds();
  }
  update_widget();
}

namespace platform {
// r is in bitmap coordinates and must lie inside the bitmap, as nothing here checks it. With key
// 0x0000FF00 a pixel of that colour becomes 0, fully transparent, and 0x00FF0000 becomes
// 0xFFFF0000, opaque.
QImage image_part(const TBitmap& bmp, const QRect& r, bool keyed, std::uint32_t key) {
  QImage img(r.size(), keyed ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < r.height(); ++y) {
    const std::uint32_t* src = bmp.row32(r.y() + y) + r.x();
    auto* dst = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
    for (int x = 0; x < r.width(); ++x) {
      const std::uint32_t px = src[x] & 0x00FFFFFFu;
      dst[x] = keyed && px == key ? 0u : (px | 0xFF000000u);
    }
  }
  return img;
}
}  // namespace platform

void TImage::paint(QPainter& p) {
  if (Picture->Empty()) return;
  TBitmap* bmp = Picture->Bitmap;
  const int bw = bmp->Width, bh = bmp->Height;
  const bool keyed = Transparent;
  const std::uint32_t key = keyed ? (platform::pixel_of(bmp->TransparentColor) & 0x00FFFFFFu) : 0;
  QRect target(0, 0, bw, bh);
  if (Stretch) {
    if (Proportional) {
      // The smaller ratio fits both sides: 200 x 100 in a 100 x 100 control gives 0.5, so 100 x
      // 50.
      const double s = std::min(double(Width) / bw, double(Height) / bh);
      target = QRect(0, 0, int(bw * s), int(bh * s));
      target.moveCenter(QPoint(Width / 2, Height / 2));
    } else {
      target = QRect(0, 0, Width, Height);
    }
    p.drawImage(target, platform::image_part(*bmp, QRect(0, 0, bw, bh), keyed, key));
    return;
  }
  if (Center) target.moveTopLeft(QPoint((Width - bw) / 2, (Height - bh) / 2));
  // Only the part that can show: a large picture costs what the window shows.
  QRect shown(0, 0, Width, Height);
  if (p.hasClipping()) shown = shown.intersected(p.clipBoundingRect().toAlignedRect());
  const QRect visible = target.intersected(shown);
  if (visible.isEmpty()) return;
  // Back to bitmap coordinates: a picture 300 wide centred in a control 100 wide starts at -100
  // and shows from 0, so it is read from column 100.
  const QRect src = visible.translated(-target.topLeft());
  p.drawImage(visible.topLeft(), platform::image_part(*bmp, src, keyed, key));
}
