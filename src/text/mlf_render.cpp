// MLF text kernel: glyph bits are read straight from the file image through the glyph index.
#include "text/mlf_render.h"

#include <algorithm>

namespace text {

namespace {
// A view without an index counts as a font without glyphs. True also means the whole record lies
// inside the image, which lets mlf_draw read its row words unchecked.
bool find_glyph(const MlfFontView& font, unsigned char code, MlfGlyph& g) {
  return font.index && mlf_glyph(font.image, *font.index, font.height, code, g);
}
}  // namespace

int mlf_line_width(const MlfFontView& font, std::string_view codes, bool bold, int db, int gspace) {
  long long a = 0;   // wide enough that odd scales and spacings cannot overflow
  for (const char ch : codes) {
    if (ch == '\r') break;
    if (bold) a += db;
    MlfGlyph g;
    if (find_glyph(font, static_cast<unsigned char>(ch), g)) a += static_cast<long long>(db) * (g.width + gspace);
  }
  // Takes back the spacing of the last glyph: two glyphs 8 wide at db 2 and gspace 1 give 18 + 18
  // - 2 = 34.
  a -= static_cast<long long>(gspace) * db;
  return static_cast<int>(a);
}

void mlf_draw(const MlfFontView& font, std::string_view codes, int x, int y, bool bold, int gspace,
              int vspace, int db, int target_w, int target_h, const MlfBlockFill& fill) {
  const long long scale = db;
  const long long bs = bold ? 1 : 0;
  long long cux = x, cy = y;
  for (const char ch : codes) {
    if (ch == '\r') {
      cux = x;
      // vspace counts in plain pixels, whereas gspace is multiplied by the scale: height 16, db 2
      // and vspace 3 move down by 35.
      cy += font.height * scale + vspace;
      continue;
    }
    MlfGlyph g;
    if (!find_glyph(font, static_cast<unsigned char>(ch), g)) continue;
    for (int r = 0; r < font.height; ++r) {
      const long long top = std::max(0LL, cy + scale * r);
      const long long bottom = std::min<long long>(target_h, cy + scale * r + scale);
      if (top >= bottom) continue;
      for (int j = 0; j < g.words_per_row; ++j) {
        const int word = mlf_row_word(font.image, g, r, j);
        if (word == 0) continue;
        for (int k = 0; k < 16; ++k) {
          if (!(word & (1 << k))) continue;
          // Bit 0 is the leftmost pixel of its word: bit 3 of word 1 is column 19, at db 2 a block
          // starting at cux + 38.
          const long long bx = cux + scale * (16LL * j + k);
          const long long left = std::max(0LL, bx);
          const long long right = std::min<long long>(target_w, bx + scale * (bs + 1));
          if (left < right) fill(int(left), int(top), int(right), int(bottom));
        }
      }
    }
    cux += scale * (g.width + bs + gspace);
  }
}

}  // namespace text
