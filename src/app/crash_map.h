// src/app/crash_map.h: resolving a fault offset through the linker-style map file the build
// writes next to the program. Pure code: no windows, no globals.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace app {

// Where the code of the image starts in the addresses the crash window shows; the map's
// offsets count from here.
constexpr std::uint32_t kCodeOrigin = 0x401000;
// The image's load address; a fault address at or below it is not ours.
constexpr std::uint32_t kImageBase = 0x400000;

struct MapLookup {
  enum class End { Done, MapError, ModuleNotFound };
  std::vector<std::string> lines;   // report lines, in order (also those before an error)
  End end = End::Done;
  std::string missing_header;       // ModuleNotFound: the line-number header looked for
};

// Reads the map from in and resolves the fault offset f (address less kCodeOrigin): its
// segment line, then "Address: ..." with module and line, "PBN: ..." and "PBV: ...".
// A map that ends early or a field that is no hexadecimal number ends with MapError.
MapLookup lookup_map(std::istream& in, std::uint32_t f);

// text (1 to 8 hexadecimal digits, either case) as a number; false when it is none.
bool parse_hex(const std::string& text, std::uint32_t& value);

// Eight upper-case hexadecimal digits.
std::string hex8(std::uint32_t v);

}  // namespace app
