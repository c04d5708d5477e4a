// TBitmap: storage, size changes, copies and row access.
#include "platform/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <utility>

#include "platform/canvas.h"

namespace {
// Largest pixel count we agree to hold: 1 GiB of pixels keeps every byte offset inside int64 and
// far inside what a desktop editor can show.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
}  // namespace

TBitmap::TBitmap() : m_canvas(std::make_unique<TCanvas>(this)), Canvas(m_canvas.get()) {}

TBitmap::~TBitmap() = default;

std::uint64_t TBitmap::next_serial() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void* TBitmap::ScanLineAccess::operator[](int y) const {
  if (y < 0 || y >= m_owner->m_height) throw EInvalidGraphicOperation("Scan line index out of range");
  return m_owner->row32(y);
}

void TBitmap::SetPixelFormat(TPixelFormat f) { m_format = f; }

TColor TBitmap::GetTransparentColor() const {
  if (TransparentMode == tmFixed) return m_transparent_color;
  return Empty() ? TColor(0) : color_of_bottom_left();
}

void TBitmap::SetTransparentColor(TColor c) {
  m_transparent_color = c;
  TransparentMode = tmFixed;
}

TColor TBitmap::color_of_bottom_left() const { return platform::color_of(row32(m_height - 1)[0]); }

void TBitmap::SetSize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == m_width && h == m_height) return;
  if (w > 0 && std::int64_t{h} > kMaxPixels / w) throw EOutOfMemory("Bitmap too large");
  platform::PlanePtr pixels;
  if (w > 0 && h > 0) pixels = platform::make_plane(std::size_t(w) * std::size_t(h));
  // Before the kept pixels are copied in, which is the first touch of the new plane's pages.
  advise_pages(pixels);
  const int keep_w = std::min(w, m_width), keep_h = std::min(h, m_height);
  for (int y = 0; y < keep_h; ++y)
    std::memcpy(pixels.get() + std::size_t(h - 1 - y) * std::size_t(w), row32(y), std::size_t(keep_w) * 4);
  m_pixels = std::move(pixels);
  m_width = w;
  m_height = h;
  Canvas->reset_clip();
  changed();
}

void TBitmap::Assign(const TBitmap* source) { Assign(source, source ? source->m_height : 0, {}); }

void TBitmap::Assign(const TBitmap* source, int band_rows, const std::function<void(int done)>& between) {
  if (source == this) return;
  if (!source) {
    SetSize(0, 0);
    return;
  }
  const std::size_t width = std::size_t(source->m_width);
  const std::size_t count = width * std::size_t(source->m_height);
  // As many pixels as we hold: copied into our own plane, whose memory is already there (new
  // memory costs the system far more than the copy; an undo point is written so at each step).
  if (!(count && m_pixels && std::size_t(m_width) * std::size_t(m_height) == count))
    m_pixels = count ? platform::make_plane(count, false) : platform::PlanePtr();
  m_width = source->m_width;
  m_height = source->m_height;
  m_format = source->m_format;
  Transparent = source->Transparent;
  TransparentMode = source->TransparentMode;
  m_transparent_color = source->m_transparent_color;
  Canvas->reset_clip();
  const int band = std::max(band_rows, 1);
  for (int done = 0; done < m_height;) {
    const int rows = std::min(band, m_height - done);
    // The rows lie one after another in memory (bottom-up): a band is one block.
    std::memcpy(m_pixels.get() + std::size_t(done) * width, source->m_pixels.get() + std::size_t(done) * width,
                std::size_t(rows) * width * 4);
    done += rows;
    if (between) between(done);
  }
  changed();
}

std::uint32_t* TBitmap::row32(int y) {
  assert(y >= 0 && y < m_height);
  return m_pixels.get() + std::size_t(m_height - 1 - y) * std::size_t(m_width);
}

const std::uint32_t* TBitmap::row32(int y) const {
  assert(y >= 0 && y < m_height);
  return m_pixels.get() + std::size_t(m_height - 1 - y) * std::size_t(m_width);
}

TColor TBitmap::pixel_color(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
  return platform::color_of(row32(y)[x]);
}

void TBitmap::adopt_pixels(TBitmap& from) {
  if (&from == this) return;
  m_pixels = std::move(from.m_pixels);
  m_width = std::exchange(from.m_width, 0);
  m_height = std::exchange(from.m_height, 0);
  m_format = from.m_format;
  advise_pages(m_pixels);
  Canvas->reset_clip();
  from.Canvas->reset_clip();
  changed();
}

void TBitmap::keep_pages_small() {
  if (m_small_pages) return;
  m_small_pages = true;
  advise_pages(m_pixels);
}

void TBitmap::advise_pages(const platform::PlanePtr& pixels) const {
  if (m_small_pages && pixels && pixels.get_deleter().mapped)
    platform::advise_small_pages(pixels.get(), pixels.get_deleter().mapped);
}

void TBitmap::changed() {
  if (OnChange) OnChange(this);
}
