// src/imaging/resample_kernel.cpp: Simple, Smart and Universal raster resize.
#include "imaging/resample_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/pixel_sampler_kernel.h"

namespace imaging {
namespace {

// Resizes pictures in three ways. Simple copies one source pixel per target pixel, Smart averages
// the source area under a target pixel and then picks the nearest colour found there, and
// Universal interpolates where an axis grows and averages where it shrinks. Smart and the
// shrinking step share walk_footprint, which hands them area-weighted pieces to sum. Target sizes
// must be positive, since the scale factors divide by them.
core::Image32 sized(int w, int h) {
  core::Image32 img;
  img.width = w;
  img.height = h;
  img.pixels.assign(std::size_t(w) * std::size_t(h), 0);
  return img;
}

// Walks the footprint [i*fx, (i+1)*fx) x [j*fy, (j+1)*fy) of a target pixel in pieces cut at
// whole source coordinates, column by column; each piece lies in one source pixel.
template <class Piece>
void walk_footprint(int i, int j, double fx, double fy, int sw, int sh, Piece piece) {
  // Shrinking 5 columns to 2 gives fx = 2.5: target 0 gets widths 1, 1 and 0.5 from columns 0 to
  // 2, and target 1 gets 0.5, 1 and 1 from columns 2 to 4. The tests against sw and sh stop a
  // rounded-up edge from reading past the source.
  const double x1 = (i + 1) * fx, y1 = (j + 1) * fy;
  for (double x = i * fx; x < x1 && x < sw;) {
    const double xe = std::min(std::trunc(x) + 1, x1);
    for (double y = j * fy; y < y1 && y < sh;) {
      const double ye = std::min(std::trunc(y) + 1, y1);
      piece(int(x), int(y), (xe - x) * (ye - y));
      y = ye;
    }
    x = xe;
  }
}

struct Rgb {
  int r, g, b;
};

// With a palette, the low byte is an index to look up; without one, the value holds red in its
// lowest byte.
Rgb channels(std::uint32_t v, const core::Palette768* pal) {
  if (pal) {
    const int i = int(v & 255);
    return {(*pal)[3 * i], (*pal)[3 * i + 1], (*pal)[3 * i + 2]};
  }
  return {int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255)};
}

}  // namespace

core::Image32 resample_simple(const core::Image32& src, int tw, int th, const core::ProgressFn& progress) {
  core::Image32 out = sized(tw, th);
  const int sw = src.width, sh = src.height;
  std::vector<int> xs(std::size_t(std::max(tw, 0)));
  // The 64-bit product avoids overflow on large sizes. The division rounds down, so 5 columns to 2
  // takes columns 0 and 2. Computing the columns once spares a division per pixel.
  for (int i = 0; i < tw; ++i) xs[std::size_t(i)] = int(std::int64_t{i} * sw / tw);
  for (int j = 0; j < th; ++j) {
    const std::uint32_t* row = &src.pixels[std::size_t(std::int64_t{j} * sh / th) * std::size_t(sw)];
    std::uint32_t* to = &out.pixels[std::size_t(j) * std::size_t(tw)];
    for (int i = 0; i < tw; ++i) to[i] = row[xs[std::size_t(i)]];
    core::report(progress, j + 1, th);
  }
  return out;
}

core::Image32 resample_smart(const core::Image32& src, const core::Palette768* palette, int tw, int th,
                             const core::ProgressFn& progress) {
  core::Image32 out = sized(tw, th);
  const int sw = src.width, sh = src.height;
  const double fx = double(sw) / tw, fy = double(sh) / th;
  struct Piece {
    std::uint32_t value;
    Rgb c;
  };
  std::vector<Piece> pieces;
  for (int j = 0; j < th; ++j) {
    for (int i = 0; i < tw; ++i) {
      pieces.clear();
      double sr = 0, sg = 0, sb = 0;
      int lx = -1, ly = -1;
      Piece last{};
      walk_footprint(i, j, fx, fy, sw, sh, [&](int x, int y, double area) {
        if (x != lx || y != ly) {
          const std::uint32_t v = src.at(x, y);
          last = {v, channels(v, palette)};
          lx = x, ly = y;
        }
        pieces.push_back(last);
        sr += area * last.c.r, sg += area * last.c.g, sb += area * last.c.b;
      });
      if (pieces.empty()) continue;   // cannot happen for a target inside the picture
      const double a = fx * fy;
      // Rounding in the summed areas can push a mean slightly above 255, hence the limit.
      const double ar = std::min(sr / a, 255.0), ag = std::min(sg / a, 255.0), ab = std::min(sb / a, 255.0);
      // The result is a value already present in the source, so a palette index stays an index and
      // no mixed colour appears. For two black columns and half a white one the mean is 51, and
      // black wins. Ties keep the earliest piece.
      const Piece* best = &pieces[0];
      double best_d = -1;
      for (const Piece& p : pieces) {
        const double d = std::sqrt((p.c.r - ar) * (p.c.r - ar) + (p.c.g - ag) * (p.c.g - ag) +
                                   (p.c.b - ab) * (p.c.b - ab));
        if (best_d < 0 || d < best_d) best = &p, best_d = d;
      }
      out.at(i, j) = best->value;
    }
    core::report(progress, j + 1, th);
  }
  return out;
}

core::Image32 resample_universal(const core::Image32& colours, int tw, int th, const core::ProgressFn& progress) {
  const int sw0 = colours.width, sh0 = colours.height;
  // Each axis is treated separately: 4 x 10 to 8 x 5 first grows to 8 x 10, then shrinks to 8 x 5.
  // Progress then counts 10 + 5 = 15 rows.
  const int ew = std::max(tw, sw0), eh = std::max(th, sh0);   // size after enlarging
  const bool enlarges = ew != sw0 || eh != sh0;
  const bool shrinks = ew != tw || eh != th;
  const std::int64_t total = (enlarges ? eh : 0) + (shrinks ? th : 0);
  std::int64_t done = 0;

  core::Image32 grown;
  if (enlarges) {
    grown = sized(ew, eh);
    const auto pixel = [&colours](int x, int y) { return std::int32_t(colours.at(x, y)); };
    for (int j = 0; j < eh; ++j) {
      // An axis that grows has eh equal to th, so dividing by th is the right scale; an axis that
      // does not grow keeps its whole coordinates here.
      const double y = eh == sh0 ? j : double(std::int64_t{j} * sh0) / th;
      for (int i = 0; i < ew; ++i) {
        const double x = ew == sw0 ? i : double(std::int64_t{i} * sw0) / tw;
        grown.at(i, j) = std::uint32_t(sample_point_of(pixel, sw0, sh0, x, y, false).colour);
      }
      core::report(progress, ++done, total);
    }
  }
  const core::Image32& work = enlarges ? grown : colours;
  // Without a shrinking step the grown picture, or a copy of the source if the size is unchanged,
  // is already the result.
  if (!shrinks) {
    core::Image32 out = work;
    out.alpha.clear();
    return out;
  }
  const int sw = work.width, sh = work.height;
  const double fx = double(sw) / tw, fy = double(sh) / th;
  core::Image32 out = sized(tw, th);
  for (int j = 0; j < th; ++j) {
    for (int i = 0; i < tw; ++i) {
      double sr = 0, sg = 0, sb = 0;
      int lx = -1, ly = -1;
      std::uint32_t c = 0;
      walk_footprint(i, j, fx, fy, sw, sh, [&](int x, int y, double area) {
        if (x != lx || y != ly) c = work.at(x, y), lx = x, ly = y;
        sr += area * double(c & 255), sg += area * double((c >> 8) & 255), sb += area * double((c >> 16) & 255);
      });
      const double a = fx * fy;
      // The conversion to int drops the fraction, so a mean of 127.9 is stored as 127.
      out.at(i, j) = core::rgb(int(std::min(sr / a, 255.0)), int(std::min(sg / a, 255.0)), int(std::min(sb / a, 255.0)));
    }
    core::report(progress, ++done, total);
  }
  return out;
}

}  // namespace imaging
