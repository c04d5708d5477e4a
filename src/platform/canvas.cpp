// TCanvas: state, clipping, pixel access, rectangle fills and blits.
#include "platform/canvas.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/graphics.h"

using platform::pixel_of;
using platform::pixel_of_colour;

namespace {

TRect normalised(const TRect& r) {
  return TRect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
               std::max(r.Top, r.Bottom));
}

TRect intersect(const TRect& a, const TRect& b) {
  TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom));
  // Without overlap the result is empty rather than negative: 0-10 with 20-30 gives 20-20, and
  // loops over it do nothing.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

// A three-operand raster operation on pattern p, source s and destination d, bit by bit: the
// code's third byte is the truth table indexed by (p, s, d) as bits 2, 1, 0.
std::uint32_t rop3(TCopyMode mode, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  // cmSrcCopy has 0xCC here, bits 2, 3, 6 and 7, just the rows where s is 1, so the result is s.
  // cmSrcInvert has 0x66, giving s xor d.
  const unsigned table = (std::uint32_t(mode) >> 16) & 0xFFu;
  std::uint32_t out = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!((table >> i) & 1u)) continue;
    out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return out;
}

// Font sizes convert at 96 pixels per inch, rounding half away from zero like MulDiv.
int mul_div(int a, int b, int c) {
  // The product is 64-bit so it cannot overflow; c must be positive. 8 points give 8 * 96 / 72 =
  // 10.67, rounded to 11.
  const long long n = static_cast<long long>(a) * b;
  const long long q = (2 * (n < 0 ? -n : n) + c) / (2LL * c);
  return int(n < 0 ? -q : q);
}

}  // namespace

std::uint32_t platform::pixel_of_colour(TColor c) { return pixel_of(ColorToRGB(c)); }

// Rounding makes this lossy: heights -11 (8.25) and -10 (7.5) both read as size 8.
int TFont::GetSize() const { return -mul_div(m_height, 72, 96); }
void TFont::SetSize(int points) { m_height = -mul_div(points, 96, 72); }

// Copied field by field: Size and Height are bound to their own font and follow from m_height.
void TFont::Assign(const TFont* other) {
  if (!other || other == this) return;
  Name = other->Name;
  m_height = other->m_height;
  Style = other->Style;
  Color = other->Color;
  Charset = other->Charset;
}

// The public pointers refer to objects the canvas owns, which are declared earlier and so exist
// first. The bitmap is not owned and must outlive its use here.
TCanvas::TCanvas(TBitmap* bitmap)
    : m_pen(std::make_unique<TPen>()),
      m_brush(std::make_unique<TBrush>()),
      m_font(std::make_unique<TFont>()),
      Pen(m_pen.get()),
      Brush(m_brush.get()),
      Font(m_font.get()),
      m_bitmap(bitmap) {}

TCanvas::~TCanvas() = default;

TRect TCanvas::GetClipRect() const {
  const TRect all(0, 0, m_bitmap->Width, m_bitmap->Height);
  // The clip is stored as given and cut to the bitmap on each read, so it fits the current size.
  return m_has_clip ? intersect(m_clip, all) : all;
}

void TCanvas::set_clip_rect(const TRect& r) {
  m_clip = normalised(r);
  // A separate flag, because an empty clip rectangle is valid and stops all drawing.
  m_has_clip = true;
}

void TCanvas::clear_clip() { m_has_clip = false; }

TCanvas::PixelRef::operator TColor() const { return m_canvas->m_bitmap->pixel_color(m_x, m_y); }

TCanvas::PixelRef& TCanvas::PixelRef::operator=(TColor c) {
  const TRect clip = m_canvas->GetClipRect();
  if (m_x >= clip.Left && m_x < clip.Right && m_y >= clip.Top && m_y < clip.Bottom) {
    m_canvas->m_bitmap->row32(m_y)[m_x] = pixel_of_colour(c);
    m_canvas->m_bitmap->changed();
  }
  return *this;
}

void TCanvas::FillRect(const TRect& r) {
  if (Brush->Style == bsClear) return;
  // Cut to the clip first, so the row loop needs no bounds tests.
  const TRect box = intersect(normalised(r), GetClipRect());
  const std::uint32_t v = pixel_of_colour(Brush->Color);
  for (int y = box.Top; y < box.Bottom; ++y) std::fill_n(m_bitmap->row32(y) + box.Left, box.Width(), v);
  m_bitmap->changed();
}

void TCanvas::FrameRect(const TRect& r) {
  const TRect b = normalised(r);
  // An empty rectangle would otherwise still get edge lines, one of them outside it.
  if (b.Width() <= 0 || b.Height() <= 0) return;
  FillRect(TRect(b.Left, b.Top, b.Right, b.Top + 1));
  FillRect(TRect(b.Left, b.Bottom - 1, b.Right, b.Bottom));
  FillRect(TRect(b.Left, b.Top, b.Left + 1, b.Bottom));
  FillRect(TRect(b.Right - 1, b.Top, b.Right, b.Bottom));
}

void TCanvas::Draw(int x, int y, const TBitmap* graphic) {
  if (!graphic || graphic->Empty()) return;
  const TRect src(0, 0, graphic->Width, graphic->Height);
  blit(TRect(x, y, x + graphic->Width, y + graphic->Height), graphic, src, graphic->Transparent,
       pixel_of(graphic->TransparentColor));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap* graphic) {
  if (!graphic || graphic->Empty()) return;
  blit(dest, graphic, TRect(0, 0, graphic->Width, graphic->Height), graphic->Transparent,
       pixel_of(graphic->TransparentColor));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas* source, const TRect& source_rect) {
  if (!source) return;
  blit(dest, source->m_bitmap, source_rect, false, 0);
}

void TCanvas::blit(const TRect& dest, const TBitmap* src, const TRect& src_rect, bool keyed,
                   std::uint32_t key) {
  const TRect d = normalised(dest), s = normalised(src_rect);
  if (d.Width() == 0 || d.Height() == 0 || s.Width() == 0 || s.Height() == 0) return;
  // Mirroring both rectangles cancels out; only a difference between them flips the picture.
  const bool flip_x = (dest.Right < dest.Left) != (src_rect.Right < src_rect.Left);
  const bool flip_y = (dest.Bottom < dest.Top) != (src_rect.Bottom < src_rect.Top);
  // Copying a canvas onto itself reads from a snapshot, so overlapping areas come out whole.
  TBitmap snapshot;
  if (src == m_bitmap) {
    snapshot.Assign(src);
    src = &snapshot;
  }
  const TRect box = intersect(d, GetClipRect());
  if (box.Width() == 0 || box.Height() == 0) return;
  const long long dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
  // Source column of each destination column: the source pixel under the destination pixel's centre.
  std::vector<int> columns(std::size_t(box.Width()));
  for (int x = box.Left; x < box.Right; ++x) {
    long long i = x - d.Left;
    if (flip_x) i = dw - 1 - i;
    // Stretching 2 pixels to 4 gives (2i + 1) * 2 / 8, columns 0, 0, 1, 1, or 1, 1, 0, 0 when
    // flipped. Shrinking 4 to 2 picks columns 1 and 3. 64-bit values keep the products from
    // overflowing.
    columns[std::size_t(x - box.Left)] = int(s.Left + (2 * i + 1) * sw / (2 * dw));
  }
  // The fourth byte takes no part in the comparison with the transparent colour.
  const std::uint32_t key24 = key & 0xFFFFFFu;
  const std::uint32_t brush = pixel_of_colour(Brush->Color);
  const bool plain = CopyMode == cmSrcCopy;
  for (int y = box.Top; y < box.Bottom; ++y) {
    long long j = y - d.Top;
    if (flip_y) j = dh - 1 - j;
    const int sy = int(s.Top + (2 * j + 1) * sh / (2 * dh));
    // Parts of the source rectangle outside the source bitmap leave the destination as it was;
    // columns are tested the same way below.
    if (sy < 0 || sy >= src->Height) continue;
    const std::uint32_t* srow = src->row32(sy);
    std::uint32_t* drow = m_bitmap->row32(y);
    for (int x = box.Left; x < box.Right; ++x) {
      const int sx = columns[std::size_t(x - box.Left)];
      if (sx < 0 || sx >= src->Width) continue;
      const std::uint32_t v = srow[sx];
      if (keyed) {
        // A transparent copy ignores CopyMode.
        if ((v & 0xFFFFFFu) != key24) drow[x] = v;
      } else {
        // The complements in rop3 can set the fourth byte, so it is masked to 0; a plain copy
        // keeps the source's value whole.
        drow[x] = plain ? v : rop3(CopyMode, brush, v, drow[x]) & 0xFFFFFFu;
      }
    }
  }
  m_bitmap->changed();
}
