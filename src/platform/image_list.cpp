// Image lists: images cut to the list's size, with a transparency mask per pixel.
#include "platform/image_list.h"

#include <algorithm>

// Keeps equally sized pictures, each as a row-major array of 24-bit pixels beside an array of
// opacity flags. Add, AddMasked and Replace go through cut, which slices a source bitmap into such
// an entry and settles transparency once. Draw, GetBitmap and GetIcon then read entries back
// through pixel and opaque. Both arrays are indexed with the current Width as stride, so setting a
// dimension clears the list.
TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {
  Width.on_set([this] { Clear(); });
  Height.on_set([this] { Clear(); });
}

TImageList::~TImageList() = default;

void TImageList::check(int index) const {
  if (index < 0 || index >= count()) throw Exception("Invalid image list index " + IntToStr(index));
}

// Copies the Width x Height window that starts at column left. Where the source is too small, the
// entry keeps its initial state: black and transparent.
TImageList::Entry TImageList::cut(const TBitmap* image, const TBitmap* mask, bool keyed, std::uint32_t key,
                                  int left) const {
  const int w = Width, h = Height;
  Entry e;
  e.pixels.assign(std::size_t(w) * std::size_t(h), 0);
  e.opaque.assign(std::size_t(w) * std::size_t(h), false);
  const int iw = image->Width, ih = image->Height;
  for (int y = 0; y < h && y < ih; ++y) {
    const std::uint32_t* row = image->row32(y);
    const std::uint32_t* mrow = mask && y < int(mask->Height) ? mask->row32(y) : nullptr;
    for (int x = 0; x < w && left + x < iw; ++x) {
      const std::uint32_t px = row[left + x] & 0x00FFFFFFu;
      bool on = true;
      if (keyed) on = px != key;
      // A mask pixel overrides the key's verdict; where the mask is smaller than the image, the
      // pixel stays opaque. The mask is read at the same offset, so it is sliced along with the
      // image.
      if (mrow && left + x < int(mask->Width)) on = (mrow[left + x] & 0x00FFFFFFu) == 0;
      e.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = px;
      e.opaque[std::size_t(y) * std::size_t(w) + std::size_t(x)] = on;
    }
  }
  return e;
}

int TImageList::Add(const TBitmap* image, const TBitmap* mask) {
  const int first = count();
  if (!image || image->Empty()) return first;
  // Whole pieces only: at Width 16, a 40-pixel image gives 2 and its last 8 columns are dropped,
  // while a 10-pixel one still gives 1, padded. The inner max avoids dividing by zero.
  const int pieces = std::max(1, int(image->Width) / std::max(1, int(Width)));
  for (int i = 0; i < pieces; ++i) m_entries.push_back(cut(image, mask, false, 0, i * Width));
  return first;
}

int TImageList::AddMasked(const TBitmap* image, TColor mask_color) {
  const int first = count();
  if (!image || image->Empty()) return first;
  // The top byte is cleared because cut compares the key with 24-bit pixels.
  const std::uint32_t key = mask_color == clDefault ? (image->row32(int(image->Height) - 1)[0] & 0x00FFFFFFu)
                                                    : (platform::pixel_of_colour(mask_color) & 0x00FFFFFFu);
  const int pieces = std::max(1, int(image->Width) / std::max(1, int(Width)));
  for (int i = 0; i < pieces; ++i) m_entries.push_back(cut(image, nullptr, true, key, i * Width));
  return first;
}

void TImageList::Replace(int index, const TBitmap* image, const TBitmap* mask) {
  check(index);
  // Left is 0, so a wider image gives only its leftmost piece.
  m_entries[std::size_t(index)] = cut(image, mask, false, 0, 0);
}

void TImageList::Delete(int index) {
  check(index);
  // Images after this one move down by one index.
  m_entries.erase(m_entries.begin() + index);
}

void TImageList::Clear() { m_entries.clear(); }

// Only index is checked; x and y must lie within Width and Height.
std::uint32_t TImageList::pixel(int index, int x, int y) const {
  check(index);
  return m_entries[std::size_t(index)].pixels[std::size_t(y) * std::size_t(int(Width)) + std::size_t(x)];
}

bool TImageList::opaque(int index, int x, int y) const {
  check(index);
  return m_entries[std::size_t(index)].opaque[std::size_t(y) * std::size_t(int(Width)) + std::size_t(x)];
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
  check(index);
  TBitmap* target = canvas->bitmap();
  const TRect clip = canvas->ClipRect;
  const std::uint32_t bk = BkColor == clNone ? 0 : platform::pixel_of_colour(BkColor);
  for (int row = 0; row < Height; ++row) {
    const int ty = y + row;
    if (ty < clip.Top || ty >= clip.Bottom) continue;
    std::uint32_t* out = target->row32(ty);
    for (int col = 0; col < Width; ++col) {
      const int tx = x + col;
      if (tx < clip.Left || tx >= clip.Right) continue;
      std::uint32_t px;
      if (opaque(index, col, row)) {
        px = pixel(index, col, row);
        if (!enabled) {
          // Halved average plus 96 keeps the grey between 96 (black) and 223 (white: 255 / 2 +
          // 96).
          const std::uint32_t g = (((px >> 16) & 255) + ((px >> 8) & 255) + (px & 255)) / 3 / 2 + 96;
          px = (g << 16) | (g << 8) | g;
        }
      } else if (BkColor != clNone) {
        px = bk;
      } else {
        continue;
      }
      out[tx] = px & 0x00FFFFFFu;
    }
  }
  target->changed();
}

void TImageList::GetBitmap(int index, TBitmap* image) const {
  check(index);
  image->SetSize(Width, Height);
  const std::uint32_t bk = BkColor == clNone ? 0 : platform::pixel_of_colour(BkColor);
  // Filled first, since Draw skips transparent pixels when BkColor is clNone and old contents
  // would show through.
  for (int row = 0; row < Height; ++row) std::fill_n(image->row32(row), int(Width), bk & 0x00FFFFFFu);
  Draw(image->Canvas, 0, 0, index, true);
}

void TIcon::SetPixels(int width, int height, std::vector<std::uint32_t> argb) {
  if (width <= 0 || height <= 0 || argb.size() != std::size_t(width) * std::size_t(height)) {
    m_width = m_height = 0;
    m_pixels.clear();
  } else {
    m_width = width;
    m_height = height;
    m_pixels = std::move(argb);
  }
  // Fires after a rejected size too, as the icon has then become empty.
  if (OnChange) OnChange();
}

void TImageList::GetIcon(int index, TIcon* icon) const {
  check(index);
  std::vector<std::uint32_t> argb(std::size_t(Width) * std::size_t(Height));
  // Opaque pixels get full alpha, so 0x00336699 becomes 0xFF336699; transparent ones become 0,
  // colour included.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      argb[std::size_t(y) * std::size_t(Width) + std::size_t(x)] =
          opaque(index, x, y) ? (pixel(index, x, y) | 0xFF000000u) : 0u;
  icon->SetPixels(Width, Height, std::move(argb));
}
