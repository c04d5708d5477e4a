// Code page tables: 1251 and 866 are our own; the others are read once from the C library's
// converter, one byte at a time.
#include "platform/base/code_pages.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/cp1251.h"
#include "platform/base/cp866.h"

namespace code_pages {
namespace {
// Translates between font character sets, code pages and Unicode for single-byte text. A character
// set number leads through kPages to a code page, whose upper 128 characters are built on first
// use and then kept for the life of the program. Both conversion directions share that cached
// page, while ASCII bypasses it. Page numbers outside kPages are turned into 1251 before the cache
// is asked.
constexpr CharsetName kNames[] = {
    {0, "ANSI_CHARSET"},         {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},         {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},      {134, "GB2312_CHARSET"},    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},      {162, "TURKISH_CHARSET"},   {177, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET"},     {186, "BALTIC_CHARSET"},    {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},       {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
};

struct PageMap {
  int charset;
  int code_page;
  // Null for the pages whose tables come from cp1251 and cp866 instead of iconv.
  const char* iconv_name;
};
constexpr PageMap kPages[] = {
    {0, 1252, "CP1252"},  {1, 1251, nullptr},   {204, 1251, nullptr}, {238, 1250, "CP1250"},
    {161, 1253, "CP1253"}, {162, 1254, "CP1254"}, {177, 1255, "CP1255"}, {178, 1256, "CP1256"},
    {186, 1257, "CP1257"}, {222, 874, "CP874"},  {77, 10000, "MACINTOSH"}, {255, 866, nullptr},
};

using Table = std::array<char32_t, 128>;   // bytes 128..255

Table read_table(const char* name) {
  Table t;
  // Bytes that fail to convert keep this replacement character; if the converter cannot be opened,
  // the whole upper half does.
  t.fill(0xFFFD);
  iconv_t cd = iconv_open("UTF-32LE", name);
  if (cd == iconv_t(-1)) return t;
  for (int b = 128; b < 256; ++b) {
    char in = char(b);
    unsigned char out[8] = {};
    char* pin = &in;
    char* pout = reinterpret_cast<char*>(out);
    size_t nin = 1, nout = sizeof out;
    // Resets the converter so that nothing left from the previous byte affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Of the 8 bytes of room, exactly 4 must remain, which means one UTF-32 code point came out;
    // no output or two code points leave 0xFFFD.
    if (iconv(cd, &pin, &nin, &pout, &nout) != size_t(-1) && nout == 4)
      t[b - 128] = char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }
  iconv_close(cd);
  return t;
}

struct Page {
  Table upper;
  std::map<char32_t, unsigned char> reverse;
};

// The lock covers lookup and building, so threads cannot build a page twice. The reference
// outlives the lock because map entries stay in place on insertion and are not changed or erased
// afterwards.
const Page& page(int code_page) {
  static std::mutex m;
  static std::map<int, Page> pages;
  std::lock_guard lock(m);
  auto it = pages.find(code_page);
  if (it != pages.end()) return it->second;
  Page p;
  if (code_page == 866) {
    for (int b = 128; b < 256; ++b) p.upper[b - 128] = cp866::to_unicode(static_cast<unsigned char>(b));
  } else {
    const char* name = nullptr;
    for (const PageMap& pm : kPages)
      if (pm.code_page == code_page) name = pm.iconv_name;
    // 1251 has a null name in kPages and so takes the other branch.
    if (name) p.upper = read_table(name);
    else
      for (int b = 128; b < 256; ++b) p.upper[b - 128] = cp1251::to_unicode(static_cast<unsigned char>(b));
  }
  // Going downwards lets the lowest byte win when two bytes share a character. Unassigned bytes
  // are left out, so looking up 0xFFFD gives -1.
  for (int b = 255; b >= 128; --b)
    if (p.upper[b - 128] != 0xFFFD) p.reverse[p.upper[b - 128]] = static_cast<unsigned char>(b);
  return pages.emplace(code_page, std::move(p)).first->second;
}

// Also keeps the cache small, since arbitrary numbers add no entries of their own.
int known_page(int code_page) {
  for (const PageMap& pm : kPages)
    if (pm.code_page == code_page) return code_page;
  return 1251;
}
}  // namespace

std::span<const CharsetName> charset_names() { return kNames; }

const char* charset_identifier(int number) {
  for (const CharsetName& n : kNames)
    if (n.number == number) return n.identifier;
  return nullptr;
}

int code_page_of_charset(int charset) {
  for (const PageMap& pm : kPages)
    if (pm.charset == charset) return pm.code_page;
  return 1251;
}

int charset_of_code_page(int code_page) {
  // Two character sets map to 1251, 1 and 204; this settles on 1 whatever the order of the rows.
  if (code_page == 1251) return 1;
  for (const PageMap& pm : kPages)
    if (pm.code_page == code_page) return pm.charset;
  return -1;
}

char32_t to_unicode(int code_page, unsigned char byte) {
  if (byte < 128) return byte;
  return page(known_page(code_page)).upper[byte - 128];
}

int from_unicode(int code_page, char32_t cp) {
  if (cp < 128) return int(cp);
  const Page& p = page(known_page(code_page));
  auto it = p.reverse.find(cp);
  return it == p.reverse.end() ? -1 : it->second;
}
}  // namespace code_pages
