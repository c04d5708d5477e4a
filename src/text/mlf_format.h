// The MLF bitmap font: its file layout, the record walk that indexes it, and the font text
// source that the font tools write and the converter turns into a font file. No Qt, no forms.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Glyph index of a font file: byte offset of the record for each low byte of a code, 0 for none
// (offset 0 is the height word, so it never names a record).
using MlfGlyphIndex = std::array<std::int32_t, 256>;

enum class MlfReadError {
  None,
  NoHeight,         // the file is shorter than its height word: no font
  TruncatedRecord,  // a record (or a tail of three or more bytes) runs past the end of the file
};

struct MlfIndex {
  MlfReadError error = MlfReadError::None;
  int height = 0;           // rows of every glyph
  int horint = 0;           // horizontal interval: minus the extra width of the closing record
  MlfGlyphIndex offsets{};  // all 0 with NoHeight
};

// Walks the records of a font file image. Every record is checked against the image size before
// it is entered; one that does not fit ends the walk (TruncatedRecord), and the records before
// it stay indexed.
MlfIndex read_mlf_index(std::span<const std::uint8_t> image);

// One glyph record of an image.
struct MlfGlyph {
  int width = 0;             // W
  int words_per_row = 0;     // N
  std::size_t rows_at = 0;   // offset of row 0, word 0
};
// Looks up the glyph of a code (its low byte). False when the index has no record for it or the
// record does not lie wholly inside the image.
bool mlf_glyph(std::span<const std::uint8_t> image, const MlfGlyphIndex& index, int height,
               unsigned char code, MlfGlyph& out);
// Row word j of row r of a glyph found by mlf_glyph.
inline int mlf_row_word(std::span<const std::uint8_t> image, const MlfGlyph& g, int r, int j) {
  const std::size_t at = g.rows_at + 2 * (std::size_t(r) * std::size_t(g.words_per_row) + std::size_t(j));
  return image[at] | (image[at + 1] << 8);
}

// ---- font text source ("~~~~~.tmp") and its conversion

// Row word of a piece of at most 16 '0'/'1' characters: the first character is bit 0, any
// character other than '1' counts as 0.
int source_row_word(std::string_view piece);

struct SourceConversion {
  bool ok = false;
  std::string error;              // what is wrong with the source, when !ok
  std::vector<std::uint8_t> mlf;  // the font file image, when ok
};
// Converts a font text source into a font file image. Lines end in CR LF (CR or LF alone are
// accepted too). Each glyph block must hold the rows the header promises, all of one length.
SourceConversion font_source_to_mlf(std::string_view source);

}  // namespace text
