// Smart and Universal resize at ratios whose last footprint, in floating point, ends a hair past
// the source, held against a plain computation of every footprint. Built in pure_tests and once
// more under AddressSanitizer (fuzz/CMakeLists.txt), where a read past the picture's last pixel
// ends the run.
#include "core/resample_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Piece {
  int source;
  double length;
};

// Target k of targets along a side of sources pixels covers [k*f, (k+1)*f) with f = sources /
// targets, held at the side's end: each source pixel's overlap with that.
std::vector<Piece> footprint(int k, int sources, int targets) {
  const double f = double(sources) / targets;
  const double lo = k * f, hi = std::min((k + 1) * f, double(sources));
  std::vector<Piece> out;
  for (int x = 0; x < sources; ++x) {
    const double length = std::min(x + 1.0, hi) - std::max(double(x), lo);
    if (length > 0) out.push_back({x, length});
  }
  return out;
}

// Every piece of target pixel (i, j), column by column, each column top to bottom.
struct Area {
  std::uint32_t value;
  double area;
};
std::vector<Area> pieces_of(const core::Image32& src, int tw, int th, int i, int j) {
  std::vector<Area> out;
  for (const Piece& a : footprint(i, src.width, tw))
    for (const Piece& b : footprint(j, src.height, th)) out.push_back({src.at(a.source, b.source), a.length * b.length});
  return out;
}

struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean mean_of(const std::vector<Area>& pieces, double area) {
  Mean m;
  for (const Area& p : pieces) {
    m.r += p.area * core::red_of(p.value), m.g += p.area * core::green_of(p.value), m.b += p.area * core::blue_of(p.value);
  }
  return {std::min(m.r / area, 255.0), std::min(m.g / area, 255.0), std::min(m.b / area, 255.0)};
}

// Smart: the first piece whose colour lies nearest the mean.
core::Image32 smart_oracle(const core::Image32& src, int tw, int th) {
  core::Image32 out{tw, th, std::vector<std::uint32_t>(std::size_t(tw) * std::size_t(th)), {}};
  const double area = double(src.width) / tw * (double(src.height) / th);
  for (int j = 0; j < th; ++j)
    for (int i = 0; i < tw; ++i) {
      const std::vector<Area> pieces = pieces_of(src, tw, th, i, j);
      const Mean m = mean_of(pieces, area);
      double best = -1;
      for (const Area& p : pieces) {
        const double dr = core::red_of(p.value) - m.r, dg = core::green_of(p.value) - m.g, db = core::blue_of(p.value) - m.b;
        const double d = std::sqrt(dr * dr + dg * dg + db * db);
        if (best < 0 || d < best) best = d, out.at(i, j) = p.value;
      }
    }
  return out;
}

// Universal on a picture that only shrinks: the area mean, channels truncated.
core::Image32 universal_oracle(const core::Image32& src, int tw, int th) {
  core::Image32 out{tw, th, std::vector<std::uint32_t>(std::size_t(tw) * std::size_t(th)), {}};
  const double area = double(src.width) / tw * (double(src.height) / th);
  for (int j = 0; j < th; ++j)
    for (int i = 0; i < tw; ++i) {
      const Mean m = mean_of(pieces_of(src, tw, th, i, j), area);
      out.at(i, j) = core::rgb(int(m.r), int(m.g), int(m.b));
    }
  return out;
}

// Columns black and white in turn, column 0 a light grey that lies next to the mean of the last
// footprint at these ratios (a black sliver and a white column): a piece read one past the end
// of a row is that grey of the next row's first column, and Smart would pick it. The pixels lie
// in an allocation of their own and exactly as long, so a read past the last row is
// AddressSanitizer's to see.
core::Image32 poisoned(int w, int h) {
  core::Image32 img{w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h)), {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = x == 0 ? core::rgb(231, 231, 231) : x % 2 ? core::rgb(0, 0, 0) : core::rgb(255, 255, 255);
  return img;
}

struct Ratio {
  int sw, sh, tw, th;
};

// 21 -> 19 and 23 -> 21 are the sides up to 24 pixels where (k + 1) * f of the last target
// comes out above the source's size.
TEST(ResampleFootprints, LastFootprintEndsAtTheSourcesEdge) {
  const Ratio smart[] = {{21, 4, 19, 5}, {23, 2, 21, 3}, {21, 21, 19, 19}, {4, 21, 5, 19}, {2, 23, 3, 21}};
  for (const Ratio& r : smart) {
    SCOPED_TRACE(testing::Message() << "smart " << r.sw << "x" << r.sh << " -> " << r.tw << "x" << r.th);
    const core::Image32 src = poisoned(r.sw, r.sh);
    EXPECT_EQ(core::resample_smart(src, nullptr, r.tw, r.th).pixels, smart_oracle(src, r.tw, r.th).pixels);
  }
  const Ratio universal[] = {{21, 4, 19, 4}, {23, 2, 21, 1}, {4, 21, 4, 19}, {2, 23, 1, 21}};
  for (const Ratio& r : universal) {
    SCOPED_TRACE(testing::Message() << "universal " << r.sw << "x" << r.sh << " -> " << r.tw << "x" << r.th);
    const core::Image32 src = poisoned(r.sw, r.sh);
    EXPECT_EQ(core::resample_universal(src, r.tw, r.th).pixels, universal_oracle(src, r.tw, r.th).pixels);
  }
}

}  // namespace
