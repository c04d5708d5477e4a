// Measuring and drawing a line of MLF glyphs: pure arithmetic over a font file image. The pixels
// reach the caller as clipped blocks, so the kernel knows nothing of bitmaps.
#pragma once
#include <functional>
#include <span>
#include <string_view>

#include "text/mlf_format.h"

namespace text {

// A loaded font: the file image, its glyph index and its height.
struct MlfFontView {
  std::span<const std::uint8_t> image;
  const MlfGlyphIndex* index = nullptr;
  int height = 0;
};

// Width in pixels of codes up to the first CR, at scale db with gspace added to every advance;
// bold adds db for every character, also one without a glyph. The spacing after the last
// character is not counted, so an empty line gives -gspace * db.
int mlf_line_width(const MlfFontView& font, std::string_view codes, bool bold, int db, int gspace);

// Receives one filled block: columns left..right-1, rows top..bottom-1, already clipped to the
// target and never empty.
using MlfBlockFill = std::function<void(int left, int top, int right, int bottom)>;

// Draws codes with the top left corner at (x, y): CR starts a new line at x, lower by
// height * db + vspace; a code without a glyph draws nothing and does not advance. Every ink
// pixel becomes a db x db block, widened by db to the right when bold; pixels outside
// 0..target_w-1, 0..target_h-1 are skipped.
void mlf_draw(const MlfFontView& font, std::string_view codes, int x, int y, bool bold, int gspace,
              int vspace, int db, int target_w, int target_h, const MlfBlockFill& fill);

}  // namespace text
