// Conversion between the program's single-byte Cyrillic code page (1251) and UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace cp1251 {
// UTF-8 to code page 1251; a character the code page lacks becomes '?'.
std::string from_utf8(std::string_view utf8);
// A file name from the system (UTF-8, or any bytes) to code page 1251 without loss: a character
// the code page lacks, or a byte that is not UTF-8, is kept behind the code page's one unassigned
// byte 0x98 (0x98 and the character's UTF-8 bytes; 0x98, 0x98 and a stray byte), so to_utf8 gives
// the name back.
std::string name_from_utf8(std::string_view utf8);
// Code page 1251 to UTF-8. 0x98 followed by what name_from_utf8 kept gives those bytes back; a
// 0x98 on its own becomes U+FFFD.
std::string to_utf8(std::string_view bytes);
// Unicode code point of one 1251 byte.
char32_t to_unicode(unsigned char byte);
// Appends one code point as UTF-8 (one to four bytes).
void append_utf8(std::string& out, char32_t cp);
// 1251 byte of a code point, or -1 when the code page has none.
int from_unicode(char32_t cp);
}  // namespace cp1251
