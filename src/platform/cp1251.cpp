// Code page 1251 tables: bytes 0x80..0xBF are irregular, 0xC0..0xFF are U+0410..U+044F.
#include "platform/cp1251.h"

#include <array>

namespace cp1251 {
namespace {
// Converts text between code page 1251 and UTF-8 one character at a time, by way of Unicode code
// points. to_utf8 turns each byte into a code point and appends its encoded form; from_utf8
// decodes a sequence and looks its code point up in reverse. Both directions share this table for
// bytes 0x80 to 0xBF, indexed by the byte minus 0x80, so the order of its entries is the mapping
// itself.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// The lead byte carries the top bits and each later byte six more: U+0410 becomes D0 90.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}
}  // namespace

char32_t to_unicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return char32_t(0x0410 + (byte - 0xC0));
  return kHigh[byte - 0x80];
}

// The table is searched linearly: U+20AC sits at index 8 and gives 0x88. U+FFFD is left out of the
// match, or it would come back as the unassigned byte.
int from_unicode(char32_t cp) {
  if (cp < 0x80) return int(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return int(0xC0 + (cp - 0x0410));
  for (int i = 0; i < 64; ++i)
    if (kHigh[i] == cp && cp != 0xFFFD) return 0x80 + i;
  return -1;
}

std::string from_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F; len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F; len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07; len = 4;
    } else {
      out += '?'; ++i; continue;   // stray continuation byte
    }
    // A sequence cut short by the end of the text gives one '?' and ends the loop, before any byte
    // past the end is read.
    if (i + len > s.size()) { out += '?'; break; }
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is read again as a start:
    // C3 41 gives "?A".
    if (!ok) { out += '?'; ++i; continue; }
    const int b = from_unicode(cp);
    out += b < 0 ? '?' : char(b);
    i += len;
  }
  return out;
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) append_utf8(out, to_unicode(static_cast<unsigned char>(ch)));
  return out;
}
}  // namespace cp1251
