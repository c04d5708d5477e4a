// Conversion between the program's single-byte Cyrillic code page (1251) and UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace cp1251 {
// UTF-8 to code page 1251; a character the code page lacks becomes '?'.
std::string from_utf8(std::string_view utf8);
// Code page 1251 to UTF-8; the one unassigned byte (0x98) becomes U+FFFD.
std::string to_utf8(std::string_view bytes);
// Unicode code point of one 1251 byte.
char32_t to_unicode(unsigned char byte);
// 1251 byte of a code point, or -1 when the code page has none.
int from_unicode(char32_t cp);
}  // namespace cp1251
