// Generated rich text of the text tool menu: the two dialects with their headers and byte
// encodings, the charmaps, the two ASCII-art templates, the DOS text import and the ASCII-art
// generator. Pure code: bytes or brightness in, RTF text out.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace text {
enum class Dialect { oem, unicode };

std::string rtf_header(Dialect d);
// A code page 866 byte in each dialect (ByteToOldRTF, ByteToNewRTF).
std::string byte_to_old_rtf(unsigned char a);
std::string byte_to_new_rtf(unsigned char a);
std::string byte_to_rtf(Dialect d, unsigned char a);

// Header, "\par ", 2047 lines of 32 \uN? (U+0020 .. U+FFFF), "}".
std::string unicode_table_rtf();
// The box-drawing sampler and the bytes 01..FF in the dialect.
std::string template_rtf(Dialect d);
// Bytes 0x20..0xFF, sixteen a line, each line ended by CR LF (14 lines).
std::string windows_table();
// A DOS text: CR LF, a lone CR and a lone LF each end a line; tabs go to stops every 8 columns.
std::string dos_text_rtf(std::string_view bytes, Dialect d);

// The ASCII-art generator. The grid holds one brightness 0..255 per element.
struct Grid {
  int width = 0, height = 0;
  std::vector<int> v;   // row by row
  int at(int x, int y) const { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};
// Averages e x e blocks of a true-colour picture; row(y) gives picture row y as pixels 0x??RRGGBB.
// Pixels that do not fill a whole element are not used; an element larger than the picture gives
// an empty grid.
Grid brightness_grid(int width, int height, int e, const std::function<const std::uint32_t*(int)>& row);
// Rows of code page 866 bytes by method 0..7; below(n) draws a uniform integer 0..n-1.
std::vector<std::string> ascii_art_rows(const Grid& g, int method, const std::function<int(int)>& below);
// The OEM dialect's save: the quotes, bullet and dashes become \'91 .. \'97; escaped
// backslashes ("\\\\") are set aside first, so text never starts a control word.
std::string oem_save_replacements(const std::string& rtf);
// The dialect's header, the rows each ended by "\par ", and "}".
std::string rows_rtf(const std::vector<std::string>& rows, Dialect d);
}  // namespace text
