// TCanvas on a TBitmap: pens, brushes, fonts, clipping and our own deterministic rasteriser.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/base/ansistring.h"
#include "platform/property.h"
#include "platform/types.h"

class TBitmap;

namespace platform {
// The pixel value a pen, brush, font or Pixels write stores for a colour: system colours
// resolved first, fourth byte 0.
std::uint32_t pixel_of_colour(TColor c);
}  // namespace platform

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// The sixteen binary raster operations of a pen: result from pen colour P and pixel D.
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle { bsSolid, bsClear };
enum TFillStyle { fsSurface, fsBorder };
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles: `Font->Style = TFontStyles() << fsBold;`, `Style.Contains(fsItalic)`;
// << and >> change the set itself, as the class library's sets do.
struct TFontStyles {
  std::uint8_t bits = 0;
  constexpr TFontStyles() = default;
  constexpr bool Contains(TFontStyle s) const { return (bits >> s) & 1; }
  constexpr TFontStyles& operator<<(TFontStyle s) { bits = std::uint8_t(bits | (1 << s)); return *this; }
  constexpr TFontStyles& operator>>(TFontStyle s) { bits = std::uint8_t(bits & ~(1 << s)); return *this; }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;
};

// Character sets a font may name. Text is always the program's code page 1251 whatever the set.
constexpr int ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, RUSSIAN_CHARSET = 204,
              OEM_CHARSET = 255;

// Copy modes of CopyRect and of Draw for opaque bitmaps (source S, destination D).
using TCopyMode = std::int32_t;
constexpr TCopyMode cmBlackness = 0x00000042, cmDstInvert = 0x00550009, cmMergePaint = 0x00BB0226,
                    cmNotSrcCopy = 0x00330008, cmNotSrcErase = 0x001100A6, cmSrcAnd = 0x008800C6,
                    cmSrcCopy = 0x00CC0020, cmSrcErase = 0x00440328, cmSrcInvert = 0x00660046,
                    cmSrcPaint = 0x00EE0086, cmWhiteness = 0x00FF0062;

class TPen : public TObject {
public:
  TColor Color = clBlack;
  int Width = 1;              // 0 and 1 draw one pixel wide; styles apply only then
  TPenStyle Style = psSolid;  // psInsideFrame draws as psSolid
  TPenMode Mode = pmCopy;
};

class TBrush : public TObject {
public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;   // bsClear: shapes are not filled, dash gaps and text cells stay
};

// Size is in points at 96 pixels per inch; Height is the negative pixel height of the characters
// (Size 8 is Height -11). Setting one changes the other.
class TFont : public TObject {
  int GetSize() const;
  void SetSize(int points);
  int GetHeight() const { return m_height; }
  void SetHeight(int h) { m_height = h; }

public:
  AnsiString Name = "Tahoma";
  platform::Property<TFont, int, &TFont::GetSize, &TFont::SetSize> Size{this};
  platform::Property<TFont, int, &TFont::GetHeight, &TFont::SetHeight> Height{this};
  TFontStyles Style;
  TColor Color = clBlack;
  int Charset = DEFAULT_CHARSET;

  TFont() = default;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;
  void Assign(const TFont* other);

private:
  int m_height = -11;
};

class TCanvas : public TObject {
  TRect GetClipRect() const;

  // Pixels[x][y]: reads give the colour 0x00BBGGRR, or -1 outside the bitmap; writes outside the
  // bitmap or the clip rectangle are ignored and store 0 in the fourth byte.
  class PixelRef {
  public:
    PixelRef(TCanvas* c, int x, int y) : m_canvas(c), m_x(x), m_y(y) {}
    operator TColor() const;
    PixelRef& operator=(TColor c);
    PixelRef& operator=(const PixelRef& o) { return *this = TColor(o); }
  private:
    TCanvas* m_canvas;
    int m_x, m_y;
  };
  class PixelColumn {
  public:
    PixelColumn(TCanvas* c, int x) : m_canvas(c), m_x(x) {}
    PixelRef operator[](int y) const { return PixelRef(m_canvas, m_x, y); }
  private:
    TCanvas* m_canvas;
    int m_x;
  };
  class PixelsAccess {
  public:
    explicit PixelsAccess(TCanvas* c) : m_canvas(c) {}
    PixelsAccess(const PixelsAccess&) = delete;
    PixelColumn operator[](int x) const { return PixelColumn(m_canvas, x); }
  private:
    TCanvas* m_canvas;
  };

  std::unique_ptr<TPen> m_pen;
  std::unique_ptr<TBrush> m_brush;
  std::unique_ptr<TFont> m_font;

public:
  explicit TCanvas(TBitmap* bitmap);
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* const Pen;
  TBrush* const Brush;
  TFont* const Font;
  TCopyMode CopyMode = cmSrcCopy;
  TPoint PenPos;
  PixelsAccess Pixels{this};
  // The clip rectangle in force (the whole bitmap when none is set).
  platform::ReadOnlyProperty<TCanvas, TRect, &TCanvas::GetClipRect> ClipRect{this};

  // Our own clip control (the class library does this through a clipping region): drawing is
  // limited to r intersected with the bitmap until clear_clip. A new size or Assign clears it.
  void set_clip_rect(const TRect& r);
  void clear_clip();
  void reset_clip() { clear_clip(); }
  TBitmap* bitmap() const { return m_bitmap; }

  // Lines run through pixel centres and leave out their last pixel when one pixel wide; wider
  // pens draw every pixel whose centre lies within Width / 2 of the segment (round ends, so a
  // line of length 0 is a round dot; an even width centres on the pixel's bottom-right corner).
  // Pen styles other than solid apply at widths 0 and 1 only: dash 18 on 6 off, dot 3 on 3 off,
  // dash-dot 9 6 3 6, dash-dot-dot 9 3 3 3 3 3; the gaps take the brush colour unless the brush
  // is clear. psClear draws no line.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // Polyline and Polygon take the class library's (points, index of the last point) or a list.
  // Polygon fills the even-odd interior with the brush, then draws its closed outline.
  void Polyline(const TPoint* points, int last_index);
  void Polyline(std::initializer_list<TPoint> points);
  void Polyline(const std::vector<TPoint>& points);
  void Polygon(const TPoint* points, int last_index);
  void Polygon(std::initializer_list<TPoint> points);
  void Polygon(const std::vector<TPoint>& points);

  // Closed shapes inscribed in the box (x1, y1)-(x2, y2), right and bottom excluded (corners are
  // sorted first): filled with the brush unless it is clear, outlined with the pen unless it is
  // psClear. A one-pixel outline is the outer edge of the filled area; a wider pen is centred on
  // the line through the outermost pixel centres.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // Corners are quarters of an ellipse x3 wide and y3 high (0 gives square corners).
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  // Part of the ellipse from the ray through (x3, y3) counter-clockwise (as seen on screen) to the
  // ray through (x4, y4); equal rays give the whole ellipse. Chord closes it with a straight line,
  // Pie with two radii; both fill with the brush.
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

  // Paints with the brush the 4-connected area around (x, y): fsSurface spreads over pixels of
  // colour c, fsBorder over pixels of any other colour. Only red, green and blue are compared.
  void FloodFill(int x, int y, TColor c, TFillStyle style);

  // Text in the font, drawn by Qt's font engine without anti-aliasing: only the font colour
  // and, unless the brush is clear, the brush colour behind the text cell appear; with a clear
  // brush only the pixels of the characters change. The cell is TextWidth wide and TextHeight
  // high with its top-left at (x, y); TextOut then moves PenPos to the cell's right end.
  // Common font names map to installed free families (Tahoma, Arial and MS Sans Serif to
  // Liberation Sans, Courier New to Liberation Mono, Times New Roman to Liberation Serif).
  void TextOut(int x, int y, const AnsiString& text);
  // The cell is clipped to r; an opaque brush fills all of r first.
  void TextRect(const TRect& r, int x, int y, const AnsiString& text);
  int TextWidth(const AnsiString& text);
  int TextHeight(const AnsiString& text);

  // Fills r (right and bottom excluded) with the brush colour; a clear brush fills nothing.
  void FillRect(const TRect& r);
  // A one-pixel frame just inside r in the brush colour.
  void FrameRect(const TRect& r);

  // Blits. Draw and StretchDraw leave out the transparent colour of a Transparent bitmap and
  // otherwise combine with CopyMode; StretchDraw and CopyRect scale by nearest neighbour (pixel
  // centres); a rectangle whose right is left of its left (or bottom above top) mirrors.
  void Draw(int x, int y, const TBitmap* graphic);
  void StretchDraw(const TRect& dest, const TBitmap* graphic);
  void CopyRect(const TRect& dest, const TCanvas* source, const TRect& source_rect);

private:
  friend class PixelRef;
  void blit(const TRect& dest, const TBitmap* src, const TRect& src_rect, bool keyed, std::uint32_t key);

  TBitmap* m_bitmap;
  bool m_has_clip = false;
  TRect m_clip;
};
