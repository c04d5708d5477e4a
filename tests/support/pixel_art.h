// Pixel pictures in tests: a bitmap as rows of letters, one letter per pixel.
#pragma once
#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace test_support {

// '.' white, 'r' red, 'b' blue, 'k' black, 'g' lime, 'y' yellow; '?' any other colour.
inline char letter_of(TColor c) {
  switch (c) {
    case clWhite: return '.';
    case clRed: return 'r';
    case clBlue: return 'b';
    case clBlack: return 'k';
    case clLime: return 'g';
    case clYellow: return 'y';
    default: return '?';
  }
}

inline TColor color_of_letter(char ch) {
  switch (ch) {
    case 'r': return clRed;
    case 'b': return clBlue;
    case 'k': return clBlack;
    case 'g': return clLime;
    case 'y': return clYellow;
    default: return clWhite;
  }
}

// Rows top to bottom, each ended by '\n'.
inline std::string dump(const TBitmap& b) {
  std::string out;
  for (int y = 0; y < b.Height; ++y) {
    for (int x = 0; x < b.Width; ++x) out += letter_of(b.pixel_color(x, y));
    out += '\n';
  }
  return out;
}

// Builds a bitmap from rows separated by '\n' (all rows the same length).
inline void paint(TBitmap& b, const std::string& art) {
  const auto w = art.find('\n');
  const int width = int(w == std::string::npos ? art.size() : w);
  const int height = int((art.size() + 1) / std::size_t(width + 1));
  b.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.row32(y)[x] = platform::pixel_of(color_of_letter(art[std::size_t(y * (width + 1) + x)]));
}

// A white bitmap of the given size.
inline void blank(TBitmap& b, int w, int h, TColor c = clWhite) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.row32(y)[x] = platform::pixel_of(c);
}

}  // namespace test_support
