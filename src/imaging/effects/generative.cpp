// Generative kernels: sparkles, colour wool, hot air, fire and the 3D bevel step.
#include "imaging/effects/generative.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/pascal.h"

namespace imaging::effects {

namespace {

// How much of fc a touched pixel takes.
enum class Share { None, Third, Half, TwoThirds, Full };

struct Offset {
  int dx, dy;
};
constexpr Offset kSides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Offset kDiagonals[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
// These tables reach two pixels at the farthest, and touch makes no bounds check, so a longer
// offset would need a wider margin than the two pixels sparkles leaves at each edge.
constexpr Offset kAxes2[4] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
constexpr Offset kDiagonals2[4] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};

// One shape of a sparkle: the centre's share, then rings of offsets with their shares.
struct Ring {
  // Must point at four offsets, since sparkles steps through k = 0..3 whatever the table.
  const Offset* offsets;
  Share share;
};
struct Sparkle {
  Share centre;
  Ring rings[3];
};

// Blends fc into the pixel in place, so overlapping sparkles build up, and the mask is tested
// against the pixel's current value, not the one it had before the sweep. With an fc channel of
// 255 over 0 the shares give 85 (Third), 127 (Half) and 170 (TwoThirds) before any palette
// mapping.
void touch(core::Image32& sel, const Mode& m, std::uint32_t fc, const Mask& mask, int x, int y, Share s) {
  std::uint32_t& v = sel.at(x, y);
  if (s == Share::None || !mask.passes(v)) return;
  const Rgb f = channels(m, fc);
  switch (s) {
    case Share::Half: v = colour_summ(m, f, v); break;
    case Share::TwoThirds: v = colour_summ05(m, f, v); break;
    case Share::Third: v = colour_summ2(m, f, v); break;
    case Share::Full: v = fc; break;
    case Share::None: break;
  }
}

// Draws one number below range for each centre in row order, even where the mask then rejects the
// pixel, and lets shape_of turn it into a sparkle. A plane under 5 pixels wide or high has no
// centres and stays as it is.
template <class ShapeOf>
void sparkles(core::Image32& sel, const Mode& m, std::uint32_t fc, int range, const Mask& mask, Random& rnd,
              const core::ProgressFn& progress, ShapeOf&& shape_of) {
  const int W = sel.width, H = sel.height;
  for (int j = 2; j <= H - 3; ++j) {
    for (int i = 2; i <= W - 3; ++i) {
      const Sparkle s = shape_of(rnd.below(range));
      touch(sel, m, fc, mask, i, j, s.centre);
      for (const Ring& ring : s.rings) {
        if (ring.share == Share::None) continue;
        for (int k = 0; k < 4; ++k) touch(sel, m, fc, mask, i + ring.offsets[k].dx, j + ring.offsets[k].dy, ring.share);
      }
    }
    core::report(progress, std::max(0, j - 4), H - 3);
  }
}

// The offsets are only a filler here: share None makes sparkles skip the ring.
constexpr Ring kNoRing{kSides, Share::None};

// One mutation of a colour by step p: one channel up or down by p while it stays in 0..255.
Rgb mutate(Rgb c, int p, Random& rnd) {
  int* ch[3] = {&c.r, &c.g, &c.b};
  // Numbers 0..2 raise red, green or blue and 3..5 lower them. A step that would leave 0..255 is
  // dropped, not clamped: with p = 10, 245 becomes 255 but 246 stays.
  const int k = rnd.below(6);
  if (k < 3) {
    if (*ch[k] < 256 - p) *ch[k] += p;
  } else if (*ch[k - 3] > p - 1) {
    *ch[k - 3] -= p;
  }
  return c;
}

// Copies line values along themselves by v: value x takes value x + v (v > 0 moves toward 0).
void shift_line(std::vector<std::uint32_t>& line, int v) {
  // Each loop runs in the direction that reads a source before it is overwritten. For a b c d e, v
  // = 2 gives c d e d e and v = -2 gives a b a b c: the vacated end keeps its old values. A shift
  // of the line's length or more changes nothing.
  const int n = int(line.size());
  if (v >= 0 && v < n) {
    for (int x = 0; x <= n - 1 - v; ++x) line[x] = line[x + v];
  } else if (v < 0 && -v <= n - 1) {
    for (int x = n - 1; x >= -v; --x) line[x] = line[x + v];
  }
}

}  // namespace

void stars(core::Image32& sel, const Mode& m, std::uint32_t fc, int force, const Mask& mask, Random& rnd,
           const core::ProgressFn& progress) {
  // The numbers 0..10 make a star, so the range must not fall below 11: force 0 gives 11 chances
  // in 100011, force 100 leaves a range of 11 and a star at every centre.
  sparkles(sel, m, fc, 100011 - 1000 * force, mask, rnd, progress, [](int r) -> Sparkle {
    if (r <= 4) return {Share::Half, {kNoRing, kNoRing, kNoRing}};
    if (r <= 6) return {Share::TwoThirds, {{kSides, Share::Half}, kNoRing, kNoRing}};
    if (r <= 8) return {Share::TwoThirds, {{kDiagonals, Share::Half}, kNoRing, kNoRing}};
    if (r == 9) return {Share::Full, {{kSides, Share::Half}, {kAxes2, Share::Third}, kNoRing}};
    if (r == 10) return {Share::Full, {{kDiagonals, Share::Half}, {kDiagonals2, Share::Third}, kNoRing}};
    return {Share::None, {kNoRing, kNoRing, kNoRing}};
  });
}

void snow(core::Image32& sel, const Mode& m, std::uint32_t fc, int force, const Mask& mask, Random& rnd,
          const core::ProgressFn& progress) {
  // The base is 100009 because nine numbers, 0..8, make a flake; at force 100 the range is exactly
  // those nine.
  sparkles(sel, m, fc, 100009 - 1000 * force, mask, rnd, progress, [](int r) -> Sparkle {
    if (r <= 4) return {Share::Half, {kNoRing, kNoRing, kNoRing}};
    if (r <= 6) return {Share::TwoThirds, {{kSides, Share::Half}, {kDiagonals, Share::Third}, kNoRing}};
    if (r <= 8)
      return {Share::Full, {{kSides, Share::TwoThirds}, {kDiagonals, Share::Half}, {kAxes2, Share::Third}}};
    return {Share::None, {kNoRing, kNoRing, kNoRing}};
  });
}

// Replaces the selection with a texture grown from a random top left pixel. It is built in full
// channels and mapped through the mode only at the end, so palette rounding never feeds into later
// pixels.
void colour_wool(core::Image32& sel, const Mode& m, int step, Random& rnd, const core::ProgressFn& progress) {
  const int W = sel.width, H = sel.height;
  if (W <= 0 || H <= 0) return;
  std::vector<Rgb> tex(std::size_t(W) * H);
  auto at = [&](int x, int y) -> Rgb& { return tex[std::size_t(y) * W + x]; };
  Rgb first;
  first.r = rnd.below(255);
  first.g = rnd.below(255);
  first.b = rnd.below(255);
  at(0, 0) = first;
  for (int x = 1; x < W; ++x) at(x, 0) = mutate(at(x - 1, 0), step, rnd);
  core::report(progress, 0, H - 1);
  for (int y = 1; y < H; ++y) {
    at(0, y) = mutate(at(0, y - 1), step, rnd);
    for (int x = 1; x < W; ++x) {
      const Rgb a = mutate(at(x, y - 1), step, rnd);
      const Rgb b = mutate(at(x - 1, y), step, rnd);
      const Rgb c = mutate(at(x - 1, y - 1), step, rnd);
      // The mean of three values in 0..255 stays in that range, which mutate relies on: 100, 110
      // and 121 give 110.
      at(x, y) = {(a.r + b.r + c.r) / 3, (a.g + b.g + c.g) / 3, (a.b + b.b + c.b) / 3};
    }
    core::report(progress, y, H - 1);
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Rgb c = at(x, y);
      sel.at(x, y) = m.uni(c.r, c.g, c.b);
    }
}

// Returns how far a line moves, in the sign convention of shift_line. Only the Noise law draws a
// number, and it moves lines one way only, between 0 and the amplitude.
int hot_air_shift(const HotAirSpec& spec, int line, Random& rnd) {
  const long double A = spec.amplitude;
  if (spec.law == WaveLaw::Noise) return int(core::Round(A * rnd.unit()));
  // A periodic law with no wavelength has no angle: the line stays.
  if (spec.wavelength == 0) return 0;
  constexpr long double pi = std::numbers::pi_v<long double>;
  const long double phi = 2 * pi * line / spec.wavelength + spec.phase * pi / 180;
  const long double turns = phi / (2 * pi);
  const long double t = turns - std::floor(turns);
  long double v = 0;
  switch (spec.law) {
    case WaveLaw::Sine: v = A * std::sin(phi); break;
    case WaveLaw::Rectangle: v = spec.duty / 100.0L > t ? A : -A; break;
    case WaveLaw::Triangle: {
      // Rises from 0 to A over u, falls to -A, then rises back to 0 over the last u. At duty 100 u
      // is 0.5 and the two rises cover the whole period, so the fall with its zero divisor is not
      // reached.
      const long double u = spec.duty / 200.0L;
      if (t < u) v = A * t / u;
      else if (t >= 1 - u) v = A * (t - (1 - u)) / u - A;
      else v = A - (t - u) / (1 - spec.duty / 100.0L) * 2 * A;
      break;
    }
    case WaveLaw::Noise: break;
  }
  return int(core::Round(v));
}

void hot_air(core::Image32& sel, const HotAirSpec& spec, Random& rnd, const core::ProgressFn& progress) {
  const int lines = spec.vertical ? sel.width : sel.height;
  const int length = spec.vertical ? sel.height : sel.width;
  std::vector<std::uint32_t> line(std::size_t(std::max(length, 0)));
  for (int l = 0; l < lines; ++l) {
    const int v = hot_air_shift(spec, l, rnd);
    // The line is moved as raw mode values, so no colour is remapped in 8-bit mode.
    for (int k = 0; k < length; ++k) line[k] = spec.vertical ? sel.at(l, k) : sel.at(k, l);
    shift_line(line, v);
    for (int k = 0; k < length; ++k) (spec.vertical ? sel.at(l, k) : sel.at(k, l)) = line[k];
    core::report(progress, l, lines - 1);
  }
}

// Builds a heat map upward from a random bottom row, then colours the picture by it. The outer
// columns are never coloured, and above the bottom row their heat stays 0, which cools the flame
// toward the sides.
void flame(core::Image32& sel, const Mode& m, std::uint32_t fc, std::uint32_t bc, int oslab, Random& rnd,
           const core::ProgressFn& progress) {
  const int W = sel.width, H = sel.height;
  if (W <= 0 || H <= 0) return;
  std::vector<int> heat(std::size_t(W) * H, 0);
  auto at = [&](int x, int y) -> int& { return heat[std::size_t(y) * W + x]; };
  for (int i = 0; i < W; ++i) at(i, H - 1) = 128 + rnd.next_int() % 128;
  for (int j = H - 2; j >= 0; --j) {
    for (int i = 1; i <= W - 2; ++i) {
      // Heat comes from the two diagonal neighbours below: 200 and 180 with a draw of 3 give 191,
      // and oslab 980 fades that to 187.
      const int h = std::clamp((at(i + 1, j + 1) + rnd.next_int() % 5 + at(i - 1, j + 1)) / 2, 0, 255);
      at(i, j) = (oslab * h / 1000) & 255;
    }
    core::report(progress, H - 2 - j, H - 2);
  }
  const Rgb f = channels(m, fc), b = channels(m, bc);
  for (int j = H - 1; j >= 0; --j) {
    for (int i = 1; i <= W - 2; ++i) {
      const int k = (at(i - 1, j) + at(i + 1, j) + at(i, j)) / 3;
      const Rgb p = channels(m, sel.at(i, j));
      Rgb o;
      // Heat 0 keeps the picture's colour, 128 and 129 both give fc, and 255 gives bc, so the two
      // ramps meet without a jump.
      if (k <= 128) {
        o = {(p.r * (128 - k) + k * f.r) / 128, (p.g * (128 - k) + k * f.g) / 128, (p.b * (128 - k) + k * f.b) / 128};
      } else {
        const int q = k - 129;
        o = {(f.r * (126 - q) + q * b.r) / 126, (f.g * (126 - q) + q * b.g) / 126, (f.b * (126 - q) + q * b.b) / 126};
      }
      sel.at(i, j) = m.uni(o.r, o.g, o.b);
    }
    core::report(progress, H - 1 - j, H - 1);
  }
}

// Edges are looked up in sel while flames are painted into copy, so a painted flame never starts
// or blocks another.
void combust(core::Image32& sel, const Mode& m, std::uint32_t fc, std::uint32_t bc, const CombustSpec& spec,
             Random& rnd, const core::ProgressFn& progress) {
  const int W = sel.width, H = sel.height;
  core::Image32 copy = sel;
  auto nma = [&](bool a) { return a == spec.sense; };
  const Rgb f = channels(m, fc), b = channels(m, bc);
  int run = -1;   // the running flame height
  for (int j = 1; j < H; ++j) {
    for (int i = 0; i < W; ++i) {
      const bool is_c = sel.at(i, j) == spec.colour;
      if (!spec.around && nma(is_c)) copy.at(i, j) = bc;
      // With sense set, a flame starts at a pixel of the colour whose upper neighbour differs;
      // with it clear, at a pixel of another colour just below one of the colour.
      if (!(nma(is_c) && nma(sel.at(i, j - 1) != spec.colour))) continue;
      const int hl = spec.force * (rnd.next_int() % (spec.noise + 1) + 50) / 10;
      // Averaging with the previous height keeps successive flames alike: after 40, a new 28 gives
      // 34.
      run = run < 0 ? hl : (run + hl) / 2;
      const int h2 = run / 2;
      if (h2 == 0) continue;   // a flame of one row or none has no colours to run between
      // Cuts the flame at the top row; the colours still scale with run, so it is cropped, not
      // squeezed.
      const int k = std::min(run, j + 1);
      for (int row = j; row > j - k; --row) {
        if (spec.around && !nma(sel.at(i, row) != spec.colour)) continue;
        const int d = j - row;
        std::uint32_t& v = copy.at(i, row);
        // The lower half runs from bc to fc, the upper from fc to what copy already holds. For run
        // 9, h2 is 4: row d = 4 is pure fc and d = 8 keeps its colour.
        if (d < h2) {
          v = m.uni((d * f.r + (h2 - d) * b.r) / h2, (d * f.g + (h2 - d) * b.g) / h2, (d * f.b + (h2 - d) * b.b) / h2);
        } else {
          const int e = d - h2;
          const Rgb c = channels(m, v);
          v = m.uni((e * c.r + (h2 - e) * f.r) / h2, (e * c.g + (h2 - e) * f.g) / h2, (e * c.b + (h2 - e) * f.b) / h2);
        }
      }
    }
    core::report(progress, j, H - 1);
  }
  sel = std::move(copy);
}

void bevel3d_step(core::Image32& sel, const Mode& m, std::uint32_t fc, int shape, int cur, int max,
                  const core::ProgressFn& progress) {
  const int W = sel.width, H = sel.height;
  // Edges are judged on this copy, so pixels recoloured in this step do not create new edges
  // during the sweep.
  const core::Image32 copy = sel;
  auto is_fc = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && copy.at(x, y) == fc; };
  const Rgb f = channels(m, fc);
  Rgb light, dark;
  if (max == 0) {
    light = {(255 + f.r) / 2, (255 + f.g) / 2, (255 + f.b) / 2};
    dark = {f.r / 2, f.g / 2, f.b / 2};
  } else {
    // The tints fade to fc as cur reaches max: channel 100 with cur 1 of 4 gives light 216 and
    // dark 25.
    auto l = [&](int c) { return inten((cur * c + 255 * (max - cur)) / max); };
    auto d = [&](int c) { return inten(cur * c / max); };
    light = {l(f.r), l(f.g), l(f.b)};
    dark = {d(f.r), d(f.g), d(f.b)};
  }
  if (shape == 1) std::swap(light, dark);
  for (int i = 0; i < W; ++i) {
    for (int j = 0; j < H; ++j) {
      if (!is_fc(i, j)) continue;
      // Outside the plane counts as not fc, so the shape also gets an edge at the border. Pixels
      // with both diagonal neighbours or neither in fc stay unchanged.
      const bool ul = is_fc(i - 1, j - 1), lr = is_fc(i + 1, j + 1);
      if (!ul && lr) sel.at(i, j) = m.uni(light.r, light.g, light.b);
      else if (ul && !lr) sel.at(i, j) = m.uni(dark.r, dark.g, dark.b);
    }
    core::report(progress, i, W);
  }
}

}  // namespace imaging::effects
