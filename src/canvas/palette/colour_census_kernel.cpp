// src/canvas/palette/colour_census_kernel.cpp: counting a plane's distinct values and adding up its mean colour.
#include "canvas/palette/colour_census_kernel.h"

#include "canvas/palette/colour_key_tables.h"

namespace canvas {
namespace {

constexpr int red_of(std::int32_t c) { return c & 255; }
constexpr int green_of(std::int32_t c) { return (c >> 8) & 255; }
constexpr int blue_of(std::int32_t c) { return (c >> 16) & 255; }

}  // namespace

ColourCensus take_census(std::span<const std::int32_t> plane, const ValueRgb& rgb, const ProgressFn& progress) {
  ColourCensus census;
  // The mean adds each pixel's channels over the pixel count in the picture's order, so its sum
  // is the same to the last bit as dividing at every pixel. A value whose channels are its own
  // three low bytes (a colour) takes its shares from a table of the 256 quotients; any other
  // keeps its shares beside it.
  const double n = double(plane.size());
  std::array<double, 256> quotient{};
  for (int k = 0; k < 256; ++k) quotient[std::size_t(k)] = k / n;
  struct Entry {
    std::int32_t code = -1;   // number * 2, + 1 when the channels are the value's bytes
    bool set() const { return code >= 0; }
  };
  exclusion::CubeTable<Entry> cube(plane.size());
  exclusion::KeyTable other;
  std::vector<std::array<double, 3>> share;   // for the other values
  std::vector<int> share_of;                  // by number
  const auto add = [&](std::int32_t v) {
    const int number = int(census.values.size());
    census.values.push_back(v);
    const std::array<int, 3> ch = rgb(v);
    if (ch[0] == red_of(v) && ch[1] == green_of(v) && ch[2] == blue_of(v)) return 2 * number + 1;
    share_of.resize(census.values.size(), -1);
    share_of.back() = int(share.size());
    share.push_back({ch[0] / n, ch[1] / n, ch[2] / n});
    return 2 * number;
  };
  const int total = int(plane.size());
  std::int32_t last = 0;
  std::array<double, 3> sh{};
  bool any = false;
  for (std::size_t k = 0; k < plane.size(); ++k) {
    if (k % 128 == 0 && progress) progress(int(k), total);
    const std::int32_t v = plane[k];
    if (v != last || !any) {
      last = v;
      any = true;
      int code;
      if (exclusion::CubeTable<Entry>::fits(v)) {
        Entry& e = cube.slot(v);
        if (!e.set()) e.code = add(v);
        code = e.code;
      } else {
        code = other.find(v);
        if (code < 0) {
          code = add(v);
          other.add(v, code);
        }
      }
      if (code & 1) sh = {quotient[std::size_t(red_of(v))], quotient[std::size_t(green_of(v))], quotient[std::size_t(blue_of(v))]};
      else sh = share[std::size_t(share_of[std::size_t(code >> 1)])];
    }
    for (int c = 0; c < 3; ++c) census.mean[c] += sh[c];
  }
  return census;
}

}  // namespace canvas
