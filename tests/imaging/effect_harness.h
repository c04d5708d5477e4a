// tests/imaging/effect_harness.h: selection planes for the effect kernels in either picture mode,
// built from colours, and a random source that gives scripted numbers.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/uni_palette.h"
#include "imaging/effects/effect_plane.h"

namespace effects_test {

using imaging::effects::Rgb;

// One picture mode: 24-bit, or 8-bit on the 256-colour UNI palette with Simple matching.
struct Harness {
  explicit Harness(bool eight_bit) : eight(eight_bit) {
    core::fill_uni_palette(pal, 0);
    if (eight) mode = imaging::effects::Mode(pal, 0, false, rnd);
  }
  Harness(const Harness&) = delete;

  std::string name() const { return eight ? "8-bit" : "24-bit"; }
  // The mode value of a colour as the mode writes it: itself, or its UNI index.
  std::uint32_t value(Rgb c) const {
    return eight ? std::uint32_t(core::uni_index_simple(c.r, c.g, c.b, 0)) : core::rgb(c.r, c.g, c.b);
  }
  Rgb rgb(std::uint32_t v) const { return imaging::effects::channels(mode, v); }
  // A plane of w x h mode values, colour(x, y) giving each pixel's colour.
  template <class Fn>
  core::Image32 plane(int w, int h, Fn&& colour) const {
    core::Image32 img{w, h, std::vector<std::uint32_t>(std::size_t(w) * h), {}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.at(x, y) = value(colour(x, y));
    return img;
  }

  bool eight;
  core::Palette768 pal{};
  imaging::effects::SeededRandom rnd{7};
  imaging::effects::Mode mode;
};

// Gives the queued numbers first (below(n) takes the next queued value modulo n), then zeros.
class ScriptedRandom final : public imaging::effects::Random {
public:
  std::deque<int> ints;
  std::deque<double> reals;
  int below(int n) override {
    if (n <= 0) return 0;
    if (ints.empty()) return 0;
    const int v = ints.front();
    ints.pop_front();
    return v % n;
  }
  double unit() override {
    if (reals.empty()) return 0;
    const double v = reals.front();
    reals.pop_front();
    return v;
  }
};

// A plane of random colours (seeded), in a harness's mode.
inline core::Image32 random_plane(const Harness& h, int w, int height, std::uint64_t seed) {
  imaging::effects::SeededRandom r(seed);
  return h.plane(w, height, [&](int, int) { return Rgb{r.below(256), r.below(256), r.below(256)}; });
}

}  // namespace effects_test
