// Fault lookup in the map file: segment, nearest public symbol, nearest source line.
#include "app/crash_map.h"

#include <cstdio>
#include <optional>
#include <sstream>

namespace app {
namespace {
// Resolves a code offset in one forward pass over the map text. The segment table gives the
// segment number g and module name m; g then filters the two publics lists and m selects the
// line-number section. The stream is never rewound, so the sections must come in the order
// lookup_map asks for them. The helpers report a bad map by throwing MapError, which lookup_map
// turns into an end code, keeping the lines found so far.
constexpr std::uint32_t kMaxDistance = 0xFFFFFF;   // nearer than 16 MiB, or it does not count

struct MapError {};

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Lines without their CR: the map may come with either line end.
bool next_line(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Columns from..to (1-based, inclusive) of line as a hexadecimal number.
std::uint32_t hex_field(const std::string& line, std::size_t from, std::size_t to) {
  std::uint32_t v = 0;
  if (line.size() < to || !parse_hex(line.substr(from - 1, to - from + 1), v)) throw MapError{};
  return v;
}

// Leaves the stream just after the header. The match is exact, leading spaces included, and
// running out of lines is a MapError.
void skip_through(std::istream& in, const std::string& header) {
  std::string line;
  while (next_line(in, line)) {
    if (line == header) return;
  }
  throw MapError{};
}

void skip_one(std::istream& in) {
  std::string line;
  if (!next_line(in, line)) throw MapError{};
}

// Nearest line of segment g in a publics section: the one closest below f, first on ties.
std::string nearest_public(std::istream& in, const std::string& header, const std::string& g,
                           std::uint32_t f) {
  skip_through(in, header);
  skip_one(in);
  std::uint32_t limit = kMaxDistance;
  std::string best = "--";
  std::string line;
  while (next_line(in, line) && !line.empty()) {
    if (line.size() < 5 || line.substr(1, 4) != g) continue;
    const std::uint32_t off = hex_field(line, 7, 14);
    // An offset equal to f does not count. With f = 0x150, entries at 0x100, 0x140 and 0x150 give
    // the one at 0x140, 0x10 away.
    if (off < f && f - off < limit) {
      limit = f - off;
      best = trim(line);
    }
  }
  return best;
}
}  // namespace

bool parse_hex(const std::string& text, std::uint32_t& value) {
  // Eight digits fill 32 bits exactly, so the sum below cannot overflow; on any failure value
  // stays untouched.
  if (text.empty() || text.size() > 8) return false;
  std::uint32_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    v = v * 16 + std::uint32_t(d);
  }
  value = v;
  return true;
}

std::string hex8(std::uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", unsigned(v));
  return buf;
}

MapLookup lookup_map(std::istream& in, std::uint32_t f) {
  MapLookup r;
  try {
    skip_through(in, "Detailed map of segments");
    skip_one(in);
    std::string g, m, line;
    while (next_line(in, line) && !line.empty()) {
      const std::uint32_t start = hex_field(line, 7, 14);
      const std::uint32_t length = hex_field(line, 16, 23);
      // Subtracting rather than adding start and length avoids wrap-around. Start 0x1000 with
      // length 0x200 covers 0x1000 to 0x11FF.
      if (start <= f && f - start < length) {
        g = line.substr(1, 4);
        r.lines.push_back(trim(line));
        const auto at = line.find("M=");
        if (at != std::string::npos) {
          const auto end = line.find(' ', at + 2);
          m = line.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
        }
        break;
      }
    }
    // If no segment held f, g and m are empty: no public matches, both names stay "--", and the
    // header built below names no module.
    const std::string pbn = nearest_public(in, "  Address         Publics by Name", g, f);
    const std::string pbv = nearest_public(in, "  Address         Publics by Value", g, f);

    const std::string header = "Line numbers for " + m + "(" + m + ".cpp) segment .text";
    bool found = false;
    while (next_line(in, line)) {
      if (line == header) {
        found = true;
        break;
      }
    }
    if (!found) {
      r.end = MapLookup::End::ModuleNotFound;
      r.missing_header = header;
      return r;
    }
    skip_one(in);
    std::uint32_t limit = kMaxDistance;
    std::string fault_line;
    while (next_line(in, line) && !line.empty()) {
      std::istringstream tokens(trim(line));
      std::string number, address;
      while (tokens >> number) {
        // Remembered so that a token that proves to be no address of this segment can be read
        // again as a number.
        const std::streampos at = tokens.tellg();
        if (!(tokens >> address)) break;
        // A pair is a line number and "gggg:oooooooo" of the fault's segment.
        if (address.size() == 13 && address.compare(0, 5, g + ":") == 0) {
          const std::uint32_t off = hex_field(address, 6, 13);
          if (off < f && f - off < limit) {
            limit = f - off;
            fault_line = number;
          }
        } else {
          // Reading the last token sets the end-of-file state, so it is cleared before stepping
          // back. In "12 0002:00000010 13 0001:00000020" with g = 0001, the pairing slides one
          // token at a time until 13 meets its address.
          tokens.clear();
          tokens.seekg(at);
        }
      }
    }
    // The line number stays empty when no entry lies below f.
    r.lines.push_back("Address: " + hex8(f) + "/Module: " + m + "/Line: " + fault_line);
    r.lines.push_back("PBN: " + pbn);
    r.lines.push_back("PBV: " + pbv);
  } catch (const MapError&) {
    r.end = MapLookup::End::MapError;
  }
  return r;
}

}  // namespace app
