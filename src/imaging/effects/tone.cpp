// Per-pixel tone kernels: each channel computed from the pixel alone, clamped, back through UNI.
#include "imaging/effects/tone.h"

#include <cstdlib>

#include "core/pascal.h"

namespace imaging::effects {

namespace {

// Applies fn(channel, index 0..2) to every channel of every pixel, clamped.
template <class Fn>
void per_channel(core::Image32& sel, const Mode& m, const core::ProgressFn& progress, Fn&& fn) {
  for_each_pixel(sel, m, progress, [&](std::uint32_t& v, int, int) {
    // The whole colour is decoded before the pixel is overwritten, so fn can read the original
    // channels whichever one it computes. It may return values outside 0..255, since inten clamps
    // them.
    const Rgb c = channels(m, v);
    v = m.uni(inten(fn(c.r, 0, c)), inten(fn(c.g, 1, c)), inten(fn(c.b, 2, c)));
  });
}

}  // namespace

void colorizer(core::Image32& sel, const Mode& m, int vr, int vg, int vb, const core::ProgressFn& progress) {
  const int v[3] = {vr, vg, vb};
  per_channel(sel, m, progress, [&](int c, int k, Rgb px) {
    const int grey = (px.r + px.g + px.b) / 3;
    // The multiplication comes first because v / 50 in integers would lose the steps between
    // multiples of 50. For (200, 100, 60) grey is 120: v = -50 takes red to 200 - 80 = 120, v = 50
    // to 280, clamped to 255.
    return c + v[k] * (c - grey) / 50;
  });
}

Rgb channel_means(const core::Image32& sel, const Mode& m, const core::ProgressFn& progress) {
  // n is 0 for an empty selection, but then no pixel is visited, nothing is divided and the means
  // come out as 0.
  const long double n = (long double)sel.width * sel.height;
  long double sum[3] = {0, 0, 0};
  for (int i = 0; i < sel.width; ++i) {
    for (int j = 0; j < sel.height; ++j) {
      const Rgb c = channels(m, sel.at(i, j));
      sum[0] += c.r / n;
      sum[1] += c.g / n;
      sum[2] += c.b / n;
    }
    core::report(progress, i, sel.width - 1);
  }
  auto mean = [](long double s) { return inten(int(core::Round(s))); };
  return {mean(sum[0]), mean(sum[1]), mean(sum[2])};
}

void contrast(core::Image32& sel, const Mode& m, int v, Rgb mean, const core::ProgressFn& progress) {
  const int mu[3] = {mean.r, mean.g, mean.b};
  // The mean must be measured before this call, which overwrites the pixels. With a mean of 100
  // and v = 50, 130 becomes 160; v = -50 flattens the channel to its mean.
  per_channel(sel, m, progress, [&](int c, int k, Rgb) { return c + v * (c - mu[k]) / 50; });
}

void brightness(core::Image32& sel, const Mode& m, int v, const core::ProgressFn& progress) {
  per_channel(sel, m, progress, [&](int c, int, Rgb) { return c + v; });
}

void colour(core::Image32& sel, const Mode& m, int vr, int vg, int vb, const core::ProgressFn& progress) {
  const int v[3] = {vr, vg, vb};
  per_channel(sel, m, progress, [&](int c, int k, Rgb) { return v[k] * c / 100; });
}

void gamma(core::Image32& sel, const Mode& m, int v, const core::ProgressFn& progress) {
  // A linear scale by one percentage for all three channels, not a power curve; 100 changes
  // nothing.
  colour(sel, m, v, v, v, progress);
}

void visions(core::Image32& sel, const Mode& m, int v, const core::ProgressFn& progress) {
  // Wrapped, not clamped; a negative value (outside the slider's range) wraps the same way.
  per_channel(sel, m, progress, [&](int c, int, Rgb) { return core::floored_mod(c + v * c / 100, 256); });
}

void exchange(core::Image32& sel, const Mode& m, const std::array<int, 3>& sources,
              const core::ProgressFn& progress) {
  auto pick = [](int source, Rgb c) {
    switch (source) {
      case 0: return c.r;
      case 1: return c.g;
      case 2: return c.b;
      case 3: return 0;
      case 4: return 255;
      case 5: return 255 - c.r;
      case 6: return 255 - c.g;
      case 7: return 255 - c.b;
      default: return 0;
    }
  };
  // The sources read the original pixel, so {2, 1, 0} swaps red and blue without a temporary.
  per_channel(sel, m, progress, [&](int, int k, Rgb c) { return pick(sources[k], c); });
}

GreySpan grey_span(const core::Image32& sel, const Mode& m, const core::ProgressFn& progress) {
  GreySpan s;
  for (int i = 0; i < sel.width; ++i) {
    for (int j = 0; j < sel.height; ++j) {
      const Rgb c = channels(m, sel.at(i, j));
      const int grey = (c.r + c.g + c.b) / 3;
      // Two separate tests, not an else: the first pixel has to replace both starting values.
      if (grey < s.lo) s.lo = grey;
      if (grey > s.hi) s.hi = grey;
    }
    core::report(progress, i, sel.width - 1);
  }
  return s;
}

void thermo(core::Image32& sel, const Mode& m, GreySpan span, const core::ProgressFn& progress) {
  const int D = span.hi - span.lo;
  // A span of 20..220 gives D = 200 and bands starting at d = 0, 50, 100 and 150, so grey 45 (d =
  // 25) becomes (0, 100, 255). A flat selection has D = 0, fails every band test and turns red.
  const int q1 = D / 4, q2 = 2 * D / 4, q3 = 3 * D / 4;
  for_each_pixel(sel, m, progress, [&](std::uint32_t& v, int, int) {
    const Rgb c = channels(m, v);
    const int d = (c.r + c.g + c.b) / 3 - span.lo;
    Rgb o;
    if (d < q1) o = {0, 4 * d, 255};
    else if (d < q2) o = {0, 255, 255 - 4 * (d - q1)};
    else if (d < q3) o = {4 * (d - q2), 255, 0};
    else if (d < D) o = {255, 255 - 4 * (d - q3), 0};
    else o = {255, 0, 0};
    v = m.uni(inten(o.r), inten(o.g), inten(o.b));
  });
}

// The patterns hold 0, 1, 2, 4, 8, 12, 14, 15 and 16 white cells of 16, and each limit on t lies
// midway between two neighbouring counts in 32nds. Each pattern contains the one before it, so a
// brighter level never turns a white cell black. Level 0.5 gives t = 16, the checkerboard.
bool dither_white(double k, int p, int q) {
  const double t = 32 * k;   // the level in 32nds
  if (t < 1) return false;
  if (t < 3) return p == 0 && q == 0;
  if (t < 6) return (p == 0 && q == 0) || (p == 2 && q == 2);
  if (t < 12) return p % 2 == 0 && q % 2 == 0;
  if (t < 20) return p % 2 == q % 2;
  if (t < 26) return p % 2 == 0 || q % 2 == 1;
  if (t < 29) return !((p == 3 && q == 0) || (p == 1 && q == 2));
  if (t < 31) return !(p == 3 && q == 0);
  return true;
}

void blackwhite(core::Image32& sel, const Mode& m, int tones, const core::ProgressFn& progress) {
  const std::uint32_t white = m.eight_bit() ? 0 : m.uni(255, 255, 255);
  const std::uint32_t black = m.eight_bit() ? 0 : m.uni(0, 0, 0);
  // Grey 100 with tones 2 gives level 0.25, which dither_white turns into 4 white cells of 16.
  // With tones 0 the level is just 0 or 1, so no pattern appears.
  auto level = [tones](int grey) -> double {
    switch (tones) {
      case 0: return grey >= 128 ? 1 : 0;
      case 1: return grey < 85 ? 0 : grey < 170 ? 0.5 : 1;
      case 2: return grey < 51 ? 0 : grey < 102 ? 0.25 : grey < 153 ? 0.5 : grey < 204 ? 0.75 : 1;
      default: return grey / 255.0;
    }
  };
  for_each_pixel(sel, m, progress, [&](std::uint32_t& v, int i, int j) {
    const Rgb c = channels(m, v);
    const bool w = dither_white(level((c.r + c.g + c.b) / 3), i % 4, j % 4);
    // In 8-bit Super mode each pixel maps its own black or white, drawing as the program does.
    if (m.eight_bit()) v = w ? m.uni(255, 255, 255) : m.uni(0, 0, 0);
    else v = w ? white : black;
  });
}

void spray(core::Image32& sel, std::uint32_t fc, int v, Random& rnd, const core::ProgressFn& progress) {
  for_each_by_columns(sel, progress, [&](std::uint32_t& px, int, int) {
    const int n = rnd.next_int();
    // The draw is reduced to 1..99, so v up to 1 paints nothing and 100 paints everything. Each
    // pixel uses one draw even when it stays as it is.
    if (std::abs(n) % 99 + 1 < v) px = fc;
  });
}

void colour_switch(core::Image32& sel, std::uint32_t fc, std::uint32_t bc, bool swap,
                   const core::ProgressFn& progress) {
  for_each_pixel(sel, Mode(), progress, [&](std::uint32_t& px, int, int) {
    if (px == fc) px = bc;
    else if (swap && px == bc) px = fc;
  });
}

void remap_to_uni(core::Image32& plane, const Mode& m, const core::ProgressFn& progress) {
  for (int y = 0; y < plane.height; ++y) {
    for (int x = 0; x < plane.width; ++x) {
      std::uint32_t& v = plane.at(x, y);
      v = m.uni(m.r(v), m.g(v), m.b(v));
    }
    core::report(progress, y, plane.height - 1);
  }
}

}  // namespace imaging::effects
