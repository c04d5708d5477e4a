// Letter files and the font creator's source, without windows: one-bit letters, the extra-width
// row of the closing record, the copy tables, the batch operations and the font text sources that
// the packer and the creator write.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace text {
// A one-bit letter, row by row from the top; 1 is ink.
struct Letter {
  int width = 0, height = 0;
  std::vector<unsigned char> ink;
  bool at(int x, int y) const { return ink[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
};

// The first row of the closing block: character j is bit j of E with its two bytes swapped.
std::string extra_width_row(int e);
// E from the first row of a 16-pixel-wide closing letter (0.bmp).
int extra_width_of(const Letter& closing);
// The closing letter: 16 x h, its first row carrying E.
Letter closing_letter(int e, int h);

// The source and target codes of the letter-copy items 0..3.
std::vector<std::pair<int, int>> copy_pairs(int item);

// The batch operations 0..11 on one letter, with v the slider's value and direction 0 both,
// 1 horizontal, 2 vertical. Empty when the new size is not positive (the letter stays as it was).
// below(n) draws a uniform integer 0..n-1 (dispersion).
std::optional<Letter> process_letter(const Letter& in, int operation, int direction, int v,
                                     const std::function<int(int)>& below);

// The packer's font text source. letters[c] holds letter file c when it exists. With skipped the
// extra width is not written and 0.bmp packs like any letter; otherwise the closing block
// carries e. A letter lower than the first one is padded with empty rows, a taller one cut.
std::string pack_source(const std::array<std::optional<Letter>, 256>& letters, bool skipped, int e);

// The creator's codes: each glyph code with the character code rendered for it (Windows code of
// the chosen character set), in file order.
std::vector<std::pair<int, int>> creator_codes(bool symbolic, bool without_english, bool without_russian);
// The codes the extra-width measure tries.
std::vector<int> measured_codes(bool symbolic, bool without_english, bool without_russian);

// Extra widths: render(code, left, right) gives the cell with that much room; the extras grow
// while the first (last) column holds ink, and an extra of exactly 1 ends as 0. stop() holds the
// loops at the limit.
struct Extras {
  int left = 0, right = 0;
};
Extras measure_extras(const std::vector<int>& codes, const std::function<Letter(int, int, int)>& render, int limit);

// One font's source: "SS32", "FS255", "GY" + h, the blocks of the codes, the closing block.
std::string creator_source(int h, const std::vector<std::pair<int, Letter>>& glyphs, int e);
}  // namespace text
