// Code page 1251 tables: bytes 0x80..0xBF are irregular, 0xC0..0xFF are U+0410..U+044F.
#include "platform/base/cp1251.h"

#include <array>

namespace cp1251 {
namespace {
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
}  // namespace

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

char32_t to_unicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return char32_t(0x0410 + (byte - 0xC0));
  return kHigh[byte - 0x80];
}

int from_unicode(char32_t cp) {
  if (cp < 0x80) return int(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return int(0xC0 + (cp - 0x0410));
  for (int i = 0; i < 64; ++i)
    if (kHigh[i] == cp && cp != 0xFFFD) return 0x80 + i;
  return -1;
}

namespace {
constexpr unsigned char kKeep = 0x98;   // unassigned in code page 1251

// Length a lead byte announces (1 for ASCII and stray bytes).
std::size_t lead_length(unsigned char c) {
  return (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
}

// Length of the well-formed UTF-8 sequence at s[i] with its code point, or 0 when there is none.
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  if (c < 0x80) return cp = c, 1;
  if ((c & 0xE0) == 0xC0) cp = c & 0x1F, len = 2;
  else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, len = 3;
  else if ((c & 0xF8) == 0xF0) cp = c & 0x07, len = 4;
  else return 0;
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  return len;
}

// lossless: keep what the code page lacks behind 0x98; else '?' as the class library does.
std::string convert_from_utf8(std::string_view s, bool lossless) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    const std::size_t len = utf8_sequence(s, i, cp);
    if (len == 0) {
      if (lossless) {   // a stray byte: 0x98 twice, then the byte (a kept character never starts with 0x98)
        out += char(kKeep), out += char(kKeep), out += s[i++];
        continue;
      }
      out += '?';
      if (lead_length(static_cast<unsigned char>(s[i])) > s.size() - i) break;   // cut short at the end
      ++i;
      continue;
    }
    const int b = from_unicode(cp);
    if (b >= 0) out += char(b);
    else if (lossless) out += char(kKeep), out.append(s.substr(i, len));
    else out += '?';
    i += len;
  }
  return out;
}
}  // namespace

std::string from_utf8(std::string_view s) { return convert_from_utf8(s, false); }

std::string name_from_utf8(std::string_view s) { return convert_from_utf8(s, true); }

std::string to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == kKeep && i + 2 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) == kKeep) {
      out += bytes[i + 2];   // a stray byte kept
      i += 2;
      continue;
    }
    if (b == kKeep && i + 1 < bytes.size()) {
      char32_t cp = 0;
      const std::size_t len = utf8_sequence(bytes, i + 1, cp);
      if (len > 1) {   // a character the code page lacks, kept whole
        out.append(bytes.substr(i + 1, len));
        i += len;
        continue;
      }
    }
    append_utf8(out, to_unicode(b));
  }
  return out;
}
}  // namespace cp1251
