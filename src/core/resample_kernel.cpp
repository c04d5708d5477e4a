// src/core/resample_kernel.cpp: Simple, Smart and Universal raster resize.
#include "core/resample_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pixel_sampler_kernel.h"

namespace core {
namespace {

// The footprints along one side: target k covers [k*f, (k+1)*f) of the source, cut into pieces
// at whole source coordinates (and at the source's end); each piece lies in one source pixel.
struct SidePieces {
  // Pieces of target k run from first[k] up to, not including, first[k + 1]; source and length
  // share the same index.
  std::vector<int> first;     // per target, its first piece; one more entry closes the last
  std::vector<int> source;    // the source pixel of each piece
  std::vector<double> length;
};

// For 3 sources onto 2 targets f is 1.5: target 0 takes source 0 at length 1 and source 1 at 0.5,
// target 1 takes source 1 at 0.5 and source 2 at 1, so first becomes {0, 2, 4}.
SidePieces side_pieces(int targets, int sources, double f) {
  SidePieces p;
  p.first.reserve(std::size_t(targets) + 1);
  for (int k = 0; k < targets; ++k) {
    p.first.push_back(int(p.source.size()));
    const double end = (k + 1) * f;
    // Rounding can put the last end just above sources; the second test stops there, or a piece
    // would name a source pixel outside the picture.
    for (double v = k * f; v < end && v < sources;) {
      // The next whole coordinate lies strictly above v, so a piece has a length above 0 and the
      // loop moves on.
      const double next = std::min(std::trunc(v) + 1, end);
      p.source.push_back(int(v));
      p.length.push_back(next - v);
      v = next;
    }
  }
  // This closing entry lets walk_footprint read first[i + 1] for the last target too.
  p.first.push_back(int(p.source.size()));
  return p;
}

// Walks the footprint of target pixel (i, j) column by column, each column top to bottom; a
// piece's weight is its area.
template <class Piece>
void walk_footprint(const SidePieces& xs, const SidePieces& ys, int i, int j, Piece piece) {
  // The walk order is part of the result: resample_smart settles equal distances in favour of the
  // piece that comes first here.
  for (int a = xs.first[std::size_t(i)]; a < xs.first[std::size_t(i) + 1]; ++a)
    for (int b = ys.first[std::size_t(j)]; b < ys.first[std::size_t(j) + 1]; ++b)
      piece(xs.source[std::size_t(a)], ys.source[std::size_t(b)], xs.length[std::size_t(a)] * ys.length[std::size_t(b)]);
}

struct Rgb {
  int r, g, b;
};

// With a palette only the low byte of v counts, and the components are used as stored, without a
// mask.
Rgb channels(std::uint32_t v, const core::Palette768* pal) {
  if (pal) {
    const int i = int(v & 255);
    return {(*pal)[3 * i], (*pal)[3 * i + 1], (*pal)[3 * i + 2]};
  }
  return {int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255)};
}

}  // namespace

core::Image32 resample_simple(const core::Image32& src, int tw, int th, const core::ProgressFn& progress) {
  core::Image32 out = core::rows_to_come(tw, th);
  const int sw = src.width, sh = src.height;
  std::vector<int> xs(std::size_t(std::max(tw, 0)));
  // The column map is the same for all rows, so it is worked out once. The product is taken in 64
  // bits to avoid overflow; 3 columns onto 5 give 0, 0, 1, 1, 2, never reaching sw.
  for (int i = 0; i < tw; ++i) xs[std::size_t(i)] = int(std::int64_t{i} * sw / tw);
  for (int j = 0; j < th; ++j) {
    // The row must exist before its address is taken below.
    core::rows_up_to(out, j);
    const std::uint32_t* row = &src.pixels[std::size_t(std::int64_t{j} * sh / th) * std::size_t(sw)];
    std::uint32_t* to = &out.pixels[std::size_t(j) * std::size_t(tw)];
    for (int i = 0; i < tw; ++i) to[i] = row[xs[std::size_t(i)]];
    core::report(progress, j + 1, th);
  }
  return out;
}

// Each pixel is found in two steps: the footprint's mean colour, then the piece nearest to it. The
// output thus holds only values present in the source, which keeps palette indexes meaningful.
core::Image32 resample_smart(const core::Image32& src, const core::Palette768* palette, int tw, int th,
                             const core::ProgressFn& progress) {
  core::Image32 out = core::rows_to_come(tw, th);
  const int sw = src.width, sh = src.height;
  const double fx = double(sw) / tw, fy = double(sh) / th;
  struct Piece {
    std::uint32_t value;
    Rgb c;
  };
  // Kept outside the loops so that clear() lets the next pixel reuse its memory.
  std::vector<Piece> pieces;
  const SidePieces xs = side_pieces(tw, sw, fx), ys = side_pieces(th, sh, fy);
  for (int j = 0; j < th; ++j) {
    core::rows_up_to(out, j);
    for (int i = 0; i < tw; ++i) {
      pieces.clear();
      double sr = 0, sg = 0, sb = 0;
      walk_footprint(xs, ys, i, j, [&](int x, int y, double area) {
        const std::uint32_t v = src.at(x, y);
        const Piece p{v, channels(v, palette)};
        pieces.push_back(p);
        sr += area * p.c.r, sg += area * p.c.g, sb += area * p.c.b;
      });
      if (pieces.empty()) continue;   // cannot happen for a target inside the picture
      // The full footprint area; the piece areas add up to it apart from rounding, which is why
      // the means are capped at 255.
      const double a = fx * fy;
      const double ar = std::min(sr / a, 255.0), ag = std::min(sg / a, 255.0), ab = std::min(sb / a, 255.0);
      const Piece* best = &pieces[0];
      double best_d = -1;
      for (const Piece& p : pieces) {
        const double d = std::sqrt((p.c.r - ar) * (p.c.r - ar) + (p.c.g - ag) * (p.c.g - ag) +
                                   (p.c.b - ab) * (p.c.b - ab));
        // Strictly less, so a tie keeps the earlier piece: black and white in equal parts have the
        // mean 127.5, equally far from both, and the first one walked wins.
        if (best_d < 0 || d < best_d) best = &p, best_d = d;
      }
      out.at(i, j) = best->value;
    }
    core::report(progress, j + 1, th);
  }
  return out;
}

// Growing comes before shrinking, and either pass may be skipped. A 100 x 50 picture going to 50 x
// 100 is first enlarged to 100 x 100, then averaged down to 50 x 100, with 200 rows of progress in
// total.
core::Image32 resample_universal(const core::Image32& colours, int tw, int th, const core::ProgressFn& progress) {
  const int sw0 = colours.width, sh0 = colours.height;
  const int ew = std::max(tw, sw0), eh = std::max(th, sh0);   // size after enlarging
  const bool enlarges = ew != sw0 || eh != sh0;
  const bool shrinks = ew != tw || eh != th;
  const std::int64_t total = (enlarges ? eh : 0) + (shrinks ? th : 0);
  std::int64_t done = 0;

  core::Image32 grown;
  if (enlarges) {
    grown = core::rows_to_come(ew, eh);
    const auto pixel = [&colours](int x, int y) { return std::int32_t(colours.at(x, y)); };
    for (int j = 0; j < eh; ++j) {
      core::rows_up_to(grown, j);
      // A side that does not grow keeps whole coordinates, so nothing is blended along it. On a
      // side that grows eh equals th, which makes th the right divisor.
      const double y = eh == sh0 ? j : double(std::int64_t{j} * sh0) / th;
      for (int i = 0; i < ew; ++i) {
        const double x = ew == sw0 ? i : double(std::int64_t{i} * sw0) / tw;
        grown.at(i, j) = std::uint32_t(sample_point_of(pixel, sw0, sh0, x, y, false).colour);
      }
      core::report(progress, ++done, total);
    }
  }
  const core::Image32& work = enlarges ? grown : colours;
  if (!shrinks) {
    if (enlarges) return grown;   // no copy of a picture that only grew
    // Same size: the colours are copied and alpha is dropped, as the other paths also return an
    // empty alpha.
    core::Image32 out = colours;
    out.alpha.clear();
    return out;
  }
  const int sw = work.width, sh = work.height;
  // Both factors are at least 1 here, since work is no smaller than the target on either side; an
  // unchanged side has factor 1 and one whole pixel per footprint.
  const double fx = double(sw) / tw, fy = double(sh) / th;
  core::Image32 out = core::rows_to_come(tw, th);
  const SidePieces xs = side_pieces(tw, sw, fx), ys = side_pieces(th, sh, fy);
  for (int j = 0; j < th; ++j) {
    core::rows_up_to(out, j);
    for (int i = 0; i < tw; ++i) {
      double sr = 0, sg = 0, sb = 0;
      walk_footprint(xs, ys, i, j, [&](int x, int y, double area) {
        const std::uint32_t c = work.at(x, y);
        sr += area * double(c & 255), sg += area * double((c >> 8) & 255), sb += area * double((c >> 16) & 255);
      });
      const double a = fx * fy;
      out.at(i, j) = core::rgb(int(std::min(sr / a, 255.0)), int(std::min(sg / a, 255.0)), int(std::min(sb / a, 255.0)));
    }
    // done carries on from the enlarging pass, so progress does not start again.
    core::report(progress, ++done, total);
  }
  return out;
}

}  // namespace core
