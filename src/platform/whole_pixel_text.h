#pragma once
// Canvas text is aliased; with the font's own advances each glyph lands on a rounded fractional
// position, so the gaps between letters differ by a pixel ("Zoo m"). Text drawn or measured on
// this thread while a WholePixelText lives is fully hinted instead: every advance is whole
// pixels, so equal letters sit equally apart. Glyph rendering that must keep the font's own
// widths (the font creator's cells) simply does not take one.
namespace platform {

class WholePixelText {
public:
  WholePixelText();
  ~WholePixelText();
  WholePixelText(const WholePixelText&) = delete;
  WholePixelText& operator=(const WholePixelText&) = delete;

private:
  bool m_before;
};

}  // namespace platform
