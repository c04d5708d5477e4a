// TBitmap: the program's 32-bit working bitmap, bottom-up like a device-independent bitmap.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/ansistring.h"
#include "platform/base/plane_memory.h"
#include "platform/canvas.h"   // so that Bitmap->Canvas->Pen->Color needs one include
#include "platform/property.h"
#include "platform/types.h"

class QImage;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

// Pixels are four bytes blue, green, red, fourth byte (0 when written from a colour); rows are
// stored bottom-up, so ScanLine[1] - ScanLine[0] == -4 * Width. Storage is always 32 bits per
// pixel: PixelFormat only records the request, and SaveToFile writes 24 bits for pf24bit and
// 32 bits otherwise. Not copyable: use Assign, as the class library does.
class TBitmap : public TObject {
  std::unique_ptr<TCanvas> m_canvas;

  int GetWidth() const { return m_width; }
  void SetWidth(int w) { SetSize(w, m_height); }
  int GetHeight() const { return m_height; }
  void SetHeight(int h) { SetSize(m_width, h); }
  TPixelFormat GetPixelFormat() const { return m_format; }
  void SetPixelFormat(TPixelFormat f);
  TColor GetTransparentColor() const;
  void SetTransparentColor(TColor c);
  TColor color_of_bottom_left() const;
  bool GetEmpty() const { return m_width == 0 || m_height == 0; }

  // ScanLine is both `bmp->ScanLine[y]` and `bmp->ScanLine(y)`; a row outside 0..Height-1 throws
  // EInvalidGraphicOperation.
  class ScanLineAccess {
  public:
    explicit ScanLineAccess(TBitmap* owner) : m_owner(owner) {}
    ScanLineAccess(const ScanLineAccess&) = delete;
    void* operator[](int y) const;
    void* operator()(int y) const { return (*this)[y]; }
  private:
    TBitmap* m_owner;
  };

public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  // Never the same for two bitmaps of one run, unlike their addresses (a new bitmap may take a
  // freed one's): what tells whether a picture slot was given a new bitmap.
  std::uint64_t Serial() const { return m_serial; }

  // Changing the size keeps the old pixels at the top-left; new pixels are 0 (black).
  platform::Property<TBitmap, int, &TBitmap::GetWidth, &TBitmap::SetWidth> Width{this};
  platform::Property<TBitmap, int, &TBitmap::GetHeight, &TBitmap::SetHeight> Height{this};
  platform::Property<TBitmap, TPixelFormat, &TBitmap::GetPixelFormat, &TBitmap::SetPixelFormat>
      PixelFormat{this};
  TCanvas* const Canvas;
  ScanLineAccess ScanLine{this};

  // Draw and StretchDraw leave out pixels of the transparent colour when Transparent is set.
  // tmAuto takes the colour of the bottom-left pixel; setting TransparentColor selects tmFixed.
  bool Transparent = false;
  TTransparentMode TransparentMode = tmAuto;
  platform::Property<TBitmap, TColor, &TBitmap::GetTransparentColor, &TBitmap::SetTransparentColor>
      TransparentColor{this};

  // Called after the canvas draws, after SetSize, Assign and LoadFromFile (not for ScanLine writes).
  std::function<void(TObject*)> OnChange;

  void SetSize(int w, int h);   // negative sizes count as 0; a size too large throws EOutOfMemory
  // `if (bmp->Empty)` as in the class library, or Empty().
  platform::ReadOnlyProperty<TBitmap, bool, &TBitmap::GetEmpty> Empty{this};
  // Copies size, pixels, pixel format and transparency; nullptr empties the bitmap.
  void Assign(const TBitmap* source);
  // The same, the pixels copied band_rows rows at a time with between(rows copied so far) after
  // each band (a caller's progress); the size and format are the source's from the first band on.
  void Assign(const TBitmap* source, int band_rows, const std::function<void(int done)>& between);
  // BMP files; the name is in code page 1251. A file that cannot be opened or created throws
  // EFOpenError or EFCreateError, content that is not a BMP we read throws EInvalidGraphic; a
  // failed load leaves the bitmap as it was. pf24bit saves 24 bits per pixel, anything else 32.
  void LoadFromFile(const AnsiString& file_name);
  void SaveToFile(const AnsiString& file_name) const;

  // Our own fast access, used by the canvas and the codecs: row y (0 = top) as pixels 0x??RRGGBB
  // in memory order blue, green, red, fourth. No range check beyond an assert.
  std::uint32_t* row32(int y);
  const std::uint32_t* row32(int y) const;
  // Byte distance from one row to the next (row y + 1 lies below row y in memory order).
  int stride() const { return -4 * m_width; }
  // Colour 0x00BBGGRR of a pixel, -1 outside the bitmap.
  TColor pixel_color(int x, int y) const;
  void changed();   // runs OnChange
  // Takes over the size and pixels of from, which becomes empty; transparency stays as it was.
  void adopt_pixels(TBitmap& from);
  // From now on the pixels of a large bitmap sit on small pages: for one written only in parts
  // (the display, composed where it is in view), so that only those parts become resident.
  void keep_pages_small();

private:
  int m_width = 0;
  int m_height = 0;
  TPixelFormat m_format = pfDevice;
  TColor m_transparent_color = 0;
  platform::PlanePtr m_pixels;   // bottom row first
  bool m_small_pages = false;    // keep_pages_small was called
  void advise_pages(const platform::PlanePtr& pixels) const;   // small pages when asked
  static std::uint64_t next_serial();
  const std::uint64_t m_serial = next_serial();
};

namespace platform {
// Pixel value of a colour integer: 0x00BBGGRR -> memory bytes blue, green, red, 0.
constexpr std::uint32_t pixel_of(TColor c) {
  const auto u = std::uint32_t(c);
  return ((u & 0xFFu) << 16) | (u & 0xFF00u) | ((u >> 16) & 0xFFu);
}
// Colour integer of a pixel value; the fourth byte is dropped.
constexpr TColor color_of(std::uint32_t p) {
  return TColor(((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu));
}
static_assert(pixel_of(RGB(1, 2, 3)) == 0x010203u && color_of(0xFF010203u) == RGB(1, 2, 3));

// Conversions for display and the system clipboard (Qt only in their .cpp). The image is
// opaque RGB32; the fourth byte is not carried over.
QImage to_qimage(const TBitmap& bmp);
void assign_qimage(TBitmap& bmp, const QImage& image);
// The system clipboard's image: put returns false when there is no clipboard; get returns
// false (bitmap unchanged) when the clipboard holds no image.
bool put_clipboard_bitmap(const TBitmap& bmp);
// The same, the image converted band_rows rows at a time with between(rows converted so far)
// after each band (a caller's progress).
bool put_clipboard_bitmap(const TBitmap& bmp, int band_rows, const std::function<void(int done)>& between);
bool get_clipboard_bitmap(TBitmap& bmp);
}  // namespace platform
