// libFuzzer target: the map file the crash window reads to name the place of a fault. Input: four
// bytes of the fault offset, then the map.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/crash_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint32_t f = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16 |
                          std::uint32_t(data[3]) << 24;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 4), size - 4));
  const app::MapLookup m = app::lookup_map(in, f);
  if (m.end == app::MapLookup::End::ModuleNotFound && m.missing_header.empty()) __builtin_trap();
  std::uint32_t v = 0;
  if (!app::parse_hex(app::hex8(f), v) || v != f) __builtin_trap();
  return 0;
}
