// TImageList: a list of equally sized images with transparency, drawn onto canvases and
// shown as menu icons.
#pragma once
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/icon.h"

class TImageList : public TComponent {
  int count() const { return int(m_entries.size()); }

public:
  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;
  // The size of every image; changing it empties the list.
  platform::Field<int> Width{16}, Height{16};
  // clNone draws transparent parts as transparent; another colour fills them.
  platform::Field<TColor> BkColor{clNone};
  platform::ReadOnlyProperty<TImageList, int, &TImageList::count> Count{this};

  // Adds the image (a wider one as several images of Width side by side); where the mask is
  // not black the image is transparent (no mask: opaque). Returns the index of the first.
  int Add(const TBitmap* image, const TBitmap* mask);
  // The same, with the pixels of one colour transparent; clDefault takes the bottom-left
  // pixel's colour.
  int AddMasked(const TBitmap* image, TColor mask_color);
  void Replace(int index, const TBitmap* image, const TBitmap* mask);
  void Delete(int index);
  void Clear();
  // Draws the image with its top-left at (x, y), inside the canvas's clip rectangle; a disabled
  // image is drawn in greys.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;
  // Sizes the bitmap to the image and draws it onto BkColor (black when BkColor is clNone).
  void GetBitmap(int index, TBitmap* image) const;
  // Gives the icon the image with its transparency.
  void GetIcon(int index, TIcon* icon) const;

  // For the platform: pixel 0x00RRGGBB of the image, and whether it is opaque.
  std::uint32_t pixel(int index, int x, int y) const;
  bool opaque(int index, int x, int y) const;

private:
  struct Entry {
    std::vector<std::uint32_t> pixels;   // top row first, Width x Height
    std::vector<bool> opaque;
  };
  Entry cut(const TBitmap* image, const TBitmap* mask, bool keyed, std::uint32_t key, int left) const;
  void check(int index) const;
  std::vector<Entry> m_entries;
};
