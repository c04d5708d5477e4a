// Stereo generation over planes of mode values, and the pictures of the glasses test.
#include "imaging/stereo_kernel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace imaging::stereo {

namespace {

// Negative sizes count as 0, since a negative int turned into size_t would ask for a huge vector.
// The factors are widened before multiplying, so the product cannot overflow an int.
core::Image32 blank(int w, int h) {
  return core::Image32{w, h, std::vector<std::uint32_t>(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)), 0u), {}};
}


// The shift of the buffer picture by the Z-map, row by row: every deposit stays in its row, so
// one row of 2W values (left frame in 0..W-1, right frame in W..2W-1) and its counts suffice;
// emit(y, row) takes each finished row.
template <class Emit>
void shift_by_zmap(const core::Image32& zmap, const core::Image32& pic, const Mode& m, const ZmapOptions& o,
                   const core::ProgressFn& progress, Emit&& emit) {
  const int W = zmap.width, H = zmap.height;
  // With no columns, emit and progress are not called at all.
  if (W <= 0) return;
  std::vector<std::uint32_t> row(std::size_t(2 * std::max(W, 0)));
  std::vector<int> counts(row.size());
  // Keeps a divider of 0 or less from dividing by zero or turning the shift round.
  const int d = std::max(o.divider, 1);
  for (int y = 0; y < H; ++y) {
    std::fill(row.begin(), row.end(), 0u);
    std::fill(counts.begin(), counts.end(), 0);
    // One deposit of src on frame column p (right frame when right) with its weight.
    const auto deposit = [&](int p, bool right, Rgb src, double weight) {
      // Both frames share one row, so without this test a left deposit at p = W would land in
      // column 0 of the right frame.
      if (p < 0 || p >= W) return;   // shifted past the edge: dropped
      const int c = right ? W + p : p;
      std::uint32_t& v = row[std::size_t(c)];
      // The row holds mode values, so each deposit unpacks the old value, mixes in the new colour
      // and packs the result again.
      const Rgb old = effects::channels(m, v);
      const Rgb now = o.smoothing ? add_deposit(old, src, weight) : average_deposit(old, counts[std::size_t(c)], src);
      v = m.uni(now.r, now.g, now.b);
      // Counted with smoothing too, because the filling of empty pixels below relies on it.
      ++counts[std::size_t(c)];
    };
    for (int x = 0; x < W; ++x) {
      const Rgb z = effects::channels(m, zmap.at(x, y));
      const Rgb src = effects::channels(m, pic.at(x, y));
      if (!o.smoothing) {
        // The total shift is split so that an odd pixel goes to the right frame: grey 216 with
        // divider 16 gives 88 / 16 = 5, so the left frame moves by +2 and the right one by -3.
        const int shift = ((z.r + z.g + z.b) / 3 - 128) / d;
        const int zl = shift / 2, zr = shift - zl;
        deposit(x + zl, false, src, 1);
        deposit(x - zr, true, src, 1);
      } else {
        // Here zr is half the shift, the part of each frame. Grey 200 with divider 16 gives 2.25:
        // the left frame gets 0.75 of the colour at x + 2 and 0.25 at x + 3, the right one the
        // same at x - 2 and x - 3.
        const double zr = ((z.r + z.g + z.b) / 3.0 - 128) / d / 2;
        // floor and not a cast, so that t stays in 0..1 for negative shifts: -2.25 gives f = -3
        // and t = 0.75.
        const double f = std::floor(zr), t = zr - f;
        const int fi = int(f);
        deposit(x + fi, false, src, 1 - t);
        deposit(x + fi + 1, false, src, t);
        deposit(x - fi, true, src, 1 - t);
        deposit(x - fi - 1, true, src, t);
      }
    }
    // A pixel without deposits takes the colour from its own column, W + 5 in the right frame from
    // column 5. This must come before emit, which hands the row on.
    if (o.paint_empty)
      for (int c = 0; c < 2 * W; ++c)
        if (counts[std::size_t(c)] == 0) row[std::size_t(c)] = pic.at(c < W ? c : c - W, y);
    // The buffer is used again for the next row, so emit must copy what it needs.
    emit(y, row.data());
    core::report(progress, y, H - 1);
  }
}

}  // namespace

Rgb add_deposit(Rgb old, Rgb src, double weight) {
  // The sum is cut down to an integer at each deposit, so two halves of 101 give 50 and then 100.
  // The cap stops colours that meet on one pixel from running past 255.
  const auto ch = [weight](int s, int o) { return std::min(255, int(s * weight + o)); };
  return {ch(src.r, old.r), ch(src.g, old.g), ch(src.b, old.b)};
}

core::Image32 anaglyph(const core::Image32& left, const core::Image32& right, const Mode& m,
                       const core::ProgressFn& progress) {
  // The left frame sets the size, and right is read at the same coordinates, so it must not be
  // smaller.
  core::Image32 out = core::rows_to_come(left.width, left.height);
  for (int y = 0; y < left.height; ++y) {
    core::rows_up_to(out, y);
    for (int x = 0; x < left.width; ++x) {
      const std::uint32_t r = right.at(x, y);
      out.at(x, y) = m.uni(m.r(left.at(x, y)), m.g(r), m.b(r));
    }
    core::report(progress, y, left.height - 1);
  }
  return out;
}

core::Image32 pair(const core::Image32& left, const core::Image32& right, int band, const core::ProgressFn& progress) {
  // The pixels are copied as mode values without passing through a Mode, so the frames come out
  // unchanged.
  const int w = left.width;
  core::Image32 out = core::rows_to_come(2 * w, left.height + band);
  for (int y = 0; y < out.height; ++y) {
    core::rows_up_to(out, y);   // the band's rows stay black
    // Result row band takes source row 0. The width test keeps an empty pixel vector from being
    // indexed.
    if (y >= band && w > 0) {
      const std::size_t from = std::size_t(y - band) * std::size_t(w);
      std::copy_n(&left.pixels[from], w, &out.at(0, y));
      std::copy_n(&right.pixels[from], w, &out.at(w, y));
    }
    core::report(progress, y, out.height - 1);
  }
  return out;
}

core::Image32 zmap_pair(const core::Image32& zmap, const core::Image32& picture, const Mode& m,
                        const ZmapOptions& o, int band, const core::ProgressFn& progress) {
  core::Image32 out = core::rows_to_come(2 * zmap.width, zmap.height + band);
  // The band is made here because the rows from the shift start below it; with band 0 there would
  // be no row to ask for.
  if (band > 0) core::rows_up_to(out, band - 1);   // black
  shift_by_zmap(zmap, picture, m, o, progress, [&](int y, const std::uint32_t* row) {
    core::rows_up_to(out, y + band);
    // The row already holds both frames side by side, so one copy of 2W values is enough.
    std::copy_n(row, out.width, &out.at(0, y + band));
  });
  return out;
}

Frames zmap_frames(const core::Image32& zmap, const core::Image32& picture, const Mode& m, const ZmapOptions& o,
                   const core::ProgressFn& progress) {
  const int W = zmap.width, H = zmap.height;
  Frames f{core::rows_to_come(W, H), core::rows_to_come(W, H)};
  // Uses the same shift as zmap_pair, so the pixels agree; the row is merely cut at W into two
  // frames.
  shift_by_zmap(zmap, picture, m, o, progress, [&](int y, const std::uint32_t* row) {
    core::rows_up_to(f.left, y);
    core::rows_up_to(f.right, y);
    std::copy_n(row, W, &f.left.at(0, y));
    std::copy_n(row + W, W, &f.right.at(0, y));
  });
  return f;
}

Frames split_anaglyph(const core::Image32& ana, const Mode& m, const core::ProgressFn& progress) {
  Frames f{core::rows_to_come(ana.width, ana.height), core::rows_to_come(ana.width, ana.height)};
  for (int y = 0; y < ana.height; ++y) {
    core::rows_up_to(f.left, y);
    core::rows_up_to(f.right, y);
    for (int x = 0; x < ana.width; ++x) {
      // Each frame keeps the channels that anaglyph reads from it: (200, 100, 50) becomes (200, 0,
      // 0) on the left and (0, 100, 50) on the right.
      const Rgb c = effects::channels(m, ana.at(x, y));
      f.left.at(x, y) = m.uni(c.r, 0, 0);
      f.right.at(x, y) = m.uni(0, c.g, c.b);
    }
    core::report(progress, y, ana.height - 1);
  }
  return f;
}

core::Image32 glasses_stripe(int w, int h, bool cyan) {
  core::Image32 out = blank(w, h);
  for (int x = 0; x < w; ++x) {
    const int v = glasses_ramp(x, w);
    const std::uint32_t c = cyan ? core::rgb(0, v, v) : core::rgb(v, 0, 0);
    for (int y = 0; y < h; ++y) out.at(x, y) = c;
  }
  return out;
}

core::Image32 glasses_spectrum(int w, int h) {
  core::Image32 out = blank(w, h);
  // Six runs of b columns go from black through red, yellow, green, cyan and blue back to black.
  // With w = 602, b is 100 and column 601 stays black.
  const int b = w / 6;
  std::vector<std::uint32_t> top(std::size_t(std::max(w, 0)), 0u);
  for (int k = 0; k < 6; ++k)
    for (int i = 0; i <= b; ++i) {
      // The last column of a run is also the first of the next, which overwrites it with the same
      // colour when b is above 0.
      const int x = k * b + i;
      if (x >= w) break;
      // Below six columns b is 0, and s stays 0 instead of dividing by it.
      const int s = b > 0 ? i * 255 / b : 0;
      static constexpr int kRuns[6][3][2] = {   // per channel: constant part, sign of s
          {{0, 1}, {0, 0}, {0, 0}},     {{255, 0}, {0, 1}, {0, 0}},   {{255, -1}, {255, 0}, {0, 0}},
          {{0, 0}, {255, 0}, {0, 1}},   {{0, 0}, {255, -1}, {255, 0}}, {{0, 0}, {0, 0}, {255, -1}}};
      const auto ch = [&](int n) { return kRuns[k][n][0] + kRuns[k][n][1] * s; };
      top[std::size_t(x)] = core::rgb(ch(0), ch(1), ch(2));
    }
  for (int x = 0; x < w; ++x) {
    const std::uint32_t c = top[std::size_t(x)];
    // Each column darkens upwards: row 0 is black and the last row gets (h - 1) / h of the colour,
    // 252 of 255 when h is 100.
    for (int t = 0; t < h; ++t)
      out.at(x, t) = core::rgb(core::red_of(c) * t / h, core::green_of(c) * t / h, core::blue_of(c) * t / h);
  }
  return out;
}

}  // namespace imaging::stereo
