// Fuzzes the MLF font reader and the glyph kernel on it, and the font text source converter.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/mlf_format.h"
#include "text/mlf_render.h"

// The same bytes serve twice: first as a binary font whose index feeds the drawing and width
// kernels, then as source text whose converted result must index without error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> image(data, size);
  const text::MlfIndex idx = text::read_mlf_index(image);
  // With any other index error the kernels still run, on whatever offsets the reader left.
  if (idx.error != text::MlfReadError::NoHeight) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += char(c);
    const text::MlfFontView font{image, &idx.offsets, idx.height};
    long long ink = 0;
    text::mlf_draw(font, all, -3, -2, true, -1, 1, 2, 64, 32, [&](int l, int t, int r, int b) {
      // Rectangles are half-open, so r may reach 64 and b 32.
      if (l < 0 || t < 0 || r > 64 || b > 32 || l >= r || t >= b) __builtin_trap();
      ink += (r - l) * (b - t);
    });
    (void)text::mlf_line_width(font, all, true, 3, -2);
  }
  const text::SourceConversion c =
      text::font_source_to_mlf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (c.ok && text::read_mlf_index(c.mlf).error != text::MlfReadError::None) __builtin_trap();
  return 0;
}
