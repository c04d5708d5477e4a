// Fuzzes the RTF reader, and the writer on what it read: the written file must read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  if (in.size() < 5 || in.compare(0, 5, "{\\rtf") != 0) in.insert(0, "{\\rtf1 ");
  rtf::Document doc;
  if (!rtf::read(in, doc)) return 0;
  if (doc.paragraphs.empty()) __builtin_trap();
  const std::string out = rtf::write(doc);
  rtf::Document again;
  if (!rtf::read(out, again)) __builtin_trap();
  return 0;
}
