// Character sets of fonts and the single-byte code pages behind them: what a byte of text in a
// font of that set means, and back. Rich text keeps the set's number for labels and files.
#pragma once
#include <span>

namespace code_pages {
// The identifiers the platform names, in ascending order of their numbers.
struct CharsetName {
  int number;
  const char* identifier;
};
std::span<const CharsetName> charset_names();
// The identifier of a character set's number, or nullptr when it has none.
const char* charset_identifier(int number);
// The code page of a character set: ANSI 1252, DEFAULT and RUSSIAN 1251, EASTEUROPE 1250,
// GREEK 1253, TURKISH 1254, HEBREW 1255, ARABIC 1256, BALTIC 1257, THAI 874, MAC 10000, OEM 866;
// any other set reads as 1251.
int code_page_of_charset(int charset);
// The character set that names a code page (the reverse of the above; 1251 gives DEFAULT), or -1.
int charset_of_code_page(int code_page);
// Unicode of one byte in a code page (bytes below 128 are ASCII); 0xFFFD where the page has no
// character; an unknown page reads as 1251.
char32_t to_unicode(int code_page, unsigned char byte);
// The byte of a code point in a code page, or -1 when the page lacks it.
int from_unicode(int code_page, char32_t cp);
}  // namespace code_pages
