// src/imaging/effects/effect_plane.h: what every effect kernel works on: the selection cut out as
// a plane of mode values, the rules that turn mode values into channels and colours back into
// mode values, the colour mask, the random source and the small shared routines.
#pragma once
#include <array>
#include <cstdint>
#include <random>

#include "core/image.h"
#include "core/palette.h"
#include "core/progress.h"
#include "core/uni_palette.h"

namespace imaging::effects {

// The random numbers a kernel draws. In the program this is the process-wide generator; tests
// and benches pass a seeded one.
class Random {
public:
  virtual ~Random() = default;
  virtual int below(int n) = 0;   // uniform 0 .. n - 1; 0 when n <= 0
  virtual double unit() = 0;      // uniform in [0, 1)
  int next_int() { return below(2147483647); }   // uniform 0 .. 2^31 - 2
};

// A seeded generator for tests and benches.
class SeededRandom final : public Random {
public:
  explicit SeededRandom(std::uint64_t seed) : m_gen(seed) {}
  int below(int n) override { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_gen); }
  double unit() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_gen); }

private:
  std::mt19937_64 m_gen;
};

// Mode values (a colour integer 0x00BBGGRR in 24-bit mode, a palette index in 8-bit mode) and
// the channels they stand for. In 8-bit mode new colours become UNI palette indexes, by
// truncation (Simple) or with random thresholds (Super, three draws per colour).
class Mode {
public:
  // 24-bit mode.
  Mode() = default;
  // 8-bit mode: pal is the picture's palette (kept by reference), uni_size the UNI size code.
  Mode(const core::Palette768& pal, int uni_size, bool super, Random& rnd)
      : m_pal(&pal), m_uni_size(uni_size), m_super(super), m_rnd(&rnd) {}

  bool eight_bit() const { return m_pal != nullptr; }
  // Mapping colours draws random numbers, so the order of the pixels matters.
  bool draws() const { return m_pal != nullptr && m_super; }
  int r(std::uint32_t v) const { return m_pal ? (*m_pal)[3 * (v & 255)] : int(v & 255); }
  int g(std::uint32_t v) const { return m_pal ? (*m_pal)[3 * (v & 255) + 1] : int((v >> 8) & 255); }
  int b(std::uint32_t v) const { return m_pal ? (*m_pal)[3 * (v & 255) + 2] : int((v >> 16) & 255); }

  // The mode value of a colour; in 24-bit mode channels outside 0..255 wrap (callers clamp).
  std::uint32_t uni(int r, int g, int b) const {
    if (!m_pal) return core::rgb(r, g, b);
    if (!m_super) return std::uint32_t(core::uni_index_simple(r, g, b, m_uni_size));
    std::array<int, 3> draws;
    for (int& d : draws) d = m_rnd->next_int();   // red, green, blue: one draw each, always
    return std::uint32_t(core::uni_index_super(r, g, b, m_uni_size, draws));
  }

private:
  const core::Palette768* m_pal = nullptr;
  int m_uni_size = 0;
  bool m_super = false;
  Random* m_rnd = nullptr;
};

// The colour mask of an effect: when on, only pixels whose equality to the mask colour matches
// the sense are processed (sense set: only pixels of the mask colour; clear: only the others).
struct Mask {
  bool on = false;
  std::uint32_t colour = 0;
  bool sense = false;   // ninvmark

  bool nma(bool a) const { return a == sense; }
  bool passes(std::uint32_t v) const { return !on || nma(v == colour); }
};

// Channel rules shared by the kernels.
constexpr int inten(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }   // clamp to 0..255
constexpr int roten(int v) { return v % 256; }                          // wrap a value >= 0

struct Rgb {
  int r, g, b;
};

inline Rgb channels(const Mode& m, std::uint32_t v) { return {m.r(v), m.g(v), m.b(v)}; }

// Blends of a colour with the channels c of a mode value, each channel with truncating division.
inline std::uint32_t colour_summ(const Mode& m, Rgb x, std::uint32_t cl) {   // half each
  const Rgb c = channels(m, cl);
  return m.uni((x.r + c.r) / 2, (x.g + c.g) / 2, (x.b + c.b) / 2);
}
inline std::uint32_t colour_summ05(const Mode& m, Rgb x, std::uint32_t cl) {   // two thirds cl
  const Rgb c = channels(m, cl);
  return m.uni((c.r + 2 * x.r) / 3, (c.g + 2 * x.g) / 3, (c.b + 2 * x.b) / 3);
}
inline std::uint32_t colour_summ2(const Mode& m, Rgb x, std::uint32_t cl) {   // one third cl
  const Rgb c = channels(m, cl);
  return m.uni((x.r + 2 * c.r) / 3, (x.g + 2 * c.g) / 3, (x.b + 2 * c.b) / 3);
}
// cur parts of max toward cl; max 0 is the half blend.
inline std::uint32_t colour_summ_prop(const Mode& m, Rgb x, std::uint32_t cl, int cur, int max) {
  if (max == 0) return colour_summ(m, x, cl);
  const Rgb c = channels(m, cl);
  return m.uni((cur * c.r + x.r * (max - cur)) / max, (cur * c.g + x.g * (max - cur)) / max,
               (cur * c.b + x.b * (max - cur)) / max);
}

// Visits every pixel column by column, each column top to bottom (the order in which the
// per-pixel kernels draw their random numbers), reporting the column after each one.
template <class Fn>
void for_each_by_columns(core::Image32& plane, const core::ProgressFn& progress, Fn&& fn) {
  for (int i = 0; i < plane.width; ++i) {
    for (int j = 0; j < plane.height; ++j) fn(plane.at(i, j), i, j);
    core::report(progress, i, plane.width - 1);
  }
}

// The same visit for a kernel that draws nothing itself: when the mode draws nothing either, the
// order cannot show, and strips of columns walked row by row read memory in order.
template <class Fn>
void for_each_pixel(core::Image32& plane, const Mode& m, const core::ProgressFn& progress, Fn&& fn) {
  if (m.draws()) {
    for_each_by_columns(plane, progress, fn);
    return;
  }
  constexpr int kStrip = 16;
  for (int i0 = 0; i0 < plane.width; i0 += kStrip) {
    const int i1 = i0 + kStrip < plane.width ? i0 + kStrip : plane.width;
    for (int j = 0; j < plane.height; ++j) {
      std::uint32_t* row = &plane.at(0, j);
      for (int i = i0; i < i1; ++i) fn(row[i], i, j);
    }
    for (int i = i0; i < i1; ++i) core::report(progress, i, plane.width - 1);
  }
}

}  // namespace imaging::effects
