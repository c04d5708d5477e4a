// src/sound/editing/effects.h: the sound effects as kernels over a sample store (see
// edit_kernels.h for S): amplify/fade, the low- and high-frequency filters, cutting the DC
// component, noise cut, the Math mappings and reverse. Frames ss..sf, the channels of the
// channel rule for selchan, every written value clamped to the sound's range. No window.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sound/editing/edit_kernels.h"

namespace sound {

struct EffectRange {
  std::int64_t ss = 0, sf = 0;   // frames, ss <= sf
  int selchan = 0;
  int bits = 8;
  int minval() const { return bits == 16 ? -32768 : -128; }
  int maxval() const { return bits == 16 ? 32767 : 127; }
  int clamp(std::int64_t v) const { return int(v < minval() ? minval() : (v > maxval() ? maxval() : v)); }
};

template <class S, class F>
void for_channels(const S& s, const EffectRange& r, F f) {
  if (uses_first(s.chans(), r.selchan)) f(1);
  if (uses_second(s.chans(), r.selchan)) f(2);
}

// Gain from a percent at ss to b percent at sf, linear; one frame takes a.
template <class S>
void amplify(S& s, const EffectRange& r, int a, int b, const EditProgress& progress) {
  Twentieths t(progress, r.sf - r.ss);
  auto value = [&r](int v, double g) { return r.clamp(std::int64_t(v / 100.0 * g)); };
  // Frames wholly in memory: the samples are read and written where they lie, and a gain that
  // stays the same (a = b, where the formula below gives a itself) looks each value up in a
  // table made with that formula; the bytes are the ones sample by sample gives.
  if constexpr (requires { s.frame(0); s.bytes(); }) {
    const int bytes = s.bytes();
    if ((bytes == 1 || bytes == 2) && s.holds(r.ss, r.sf)) {
      const int lo = bytes == 2 ? -32768 : -128;
      std::vector<std::int16_t> table;
      if (a == b || r.sf == r.ss) {
        table.resize(bytes == 2 ? 65536 : 256);
        for (std::size_t k = 0; k < table.size(); ++k) table[k] = std::int16_t(value(lo + int(k), a));
      }
      const bool c1 = uses_first(s.chans(), r.selchan), c2 = uses_second(s.chans(), r.selchan);
      for (std::int64_t i = r.ss; i <= r.sf; ++i) {
        std::uint8_t* f = s.frame(i);
        const double g = table.empty() ? a + double(i - r.ss) / double(r.sf - r.ss) * (b - a) : 0.0;
        auto one = [&](std::uint8_t* p) {
          if (bytes == 1) {
            const int v = int(p[0]) - 128;
            p[0] = std::uint8_t(((table.empty() ? value(v, g) : table[std::size_t(v + 128)]) + 128) & 0xFF);
          } else {
            const int v = int(std::int16_t(std::uint16_t(p[0] | (p[1] << 8))));
            const int w = table.empty() ? value(v, g) : table[std::size_t(v + 32768)];
            p[0] = std::uint8_t(w & 0xFF);
            p[1] = std::uint8_t((w >> 8) & 0xFF);
          }
        };
        if (c1) one(f);
        if (c2) one(f + bytes);
        t.at(i - r.ss);
      }
      return;
    }
  }
  for (std::int64_t i = r.ss; i <= r.sf; ++i) {
    const double g = r.sf == r.ss ? a : a + double(i - r.ss) / double(r.sf - r.ss) * (b - a);
    for_channels(s, r, [&](int ch) { s.set(ch, i, value(s.get(ch, i), g)); });
    t.at(i - r.ss);
  }
}

// Low (low true) or high frequency emphasis with a window of n frames (i - rest + 1 .. i + n div 2),
// force f percent, in place: a running sum keeps the window and takes each rewritten frame's
// new value, so the result equals summing the window anew at every frame.
template <class S>
void emphasis(S& s, const EffectRange& r, int n, int f, bool low, const EditProgress& progress) {
  const std::int64_t half = n / 2, rest = n - half;
  for_channels(s, r, [&](int ch) {
    Twentieths t(progress, r.sf - r.ss);
    std::int64_t sum = 0;
    for (std::int64_t j = r.ss - rest + 1; j <= r.ss + half; ++j) sum += s.get(ch, j);
    for (std::int64_t i = r.ss; i <= r.sf; ++i) {
      const int v = s.get(ch, i);
      const std::int64_t a = sum / n;
      const std::int64_t mixed = low ? a * f + std::int64_t(100 - f) * v : ((v - a) * 2 + a) * f + std::int64_t(100 - f) * v;
      const int nv = r.clamp(std::int64_t(double(mixed) / 100.0));
      s.set(ch, i, nv);
      sum += s.get(ch, i) - v;   // the window keeps the value now stored
      sum -= s.get(ch, i - rest + 1);
      sum += s.get(ch, i + half + 1);
      t.at(i - r.ss);
    }
  });
}

// Subtracts from each chosen channel its own mean over the range (64-bit sum, truncating).
template <class S>
void cut_dc(S& s, const EffectRange& r, const EditProgress& progress) {
  const std::int64_t n = r.sf - r.ss + 1;
  std::int64_t mean[3] = {0, 0, 0};
  for_channels(s, r, [&](int ch) {
    std::int64_t sum = 0;
    for (std::int64_t i = r.ss; i <= r.sf; ++i) sum += s.get(ch, i);
    mean[ch] = sum / n;
  });
  Twentieths t(progress, r.sf - r.ss);
  for (std::int64_t i = r.ss; i <= r.sf; ++i) {
    for_channels(s, r, [&](int ch) { s.set(ch, i, r.clamp(s.get(ch, i) - mean[ch])); });
    t.at(i - r.ss);
  }
}

// Samples no louder than level move toward the mean of themselves and their neighbours,
// the more the quieter they are. A level of 0 changes nothing (its weight would be 0 / 0).
template <class S>
void noise_cut(S& s, const EffectRange& r, int level, const EditProgress& progress) {
  const int l = level < 0 ? -level : level;
  if (l == 0) return;
  Twentieths t(progress, r.sf - r.ss);
  for (std::int64_t i = r.ss; i <= r.sf; ++i) {
    for_channels(s, r, [&](int ch) {
      const int v = s.get(ch, i);
      if (std::abs(v) > l) return;
      const std::int64_t a = (std::int64_t(v) + s.get(ch, i - 1) + s.get(ch, i + 1)) / 3;
      const std::int64_t w = std::int64_t(std::floor(100.0 - std::abs(v) * 100.0 / l));
      s.set(ch, i, r.clamp(std::int64_t(double(a * w + (100 - w) * v) / 100.0)));
    });
    t.at(i - r.ss);
  }
}

// Math menu: 0 normalized square, 1 normalized square root, 2 absolute, 3 inverse.
inline int math_value(int item, int v, int bits) {
  const int full = bits == 16 ? 32768 : 128;
  const int sign = v > 0 ? 1 : (v < 0 ? -1 : 0);
  switch (item) {
    case 0: return sign * int(std::int64_t(v) * v / full);
    case 1: return sign * int(std::sqrt(double(std::abs(v))) * std::sqrt(double(full - 1)));
    case 2: return std::abs(v);
    default: return -v;
  }
}

template <class S>
void math_map(S& s, const EffectRange& r, int item, const EditProgress& progress) {
  Twentieths t(progress, r.sf - r.ss);
  for (std::int64_t i = r.ss; i <= r.sf; ++i) {
    for_channels(s, r, [&](int ch) { s.set(ch, i, r.clamp(math_value(item, s.get(ch, i), r.bits))); });
    t.at(i - r.ss);
  }
}

// Exchanges frames ss + k and sf - k of the chosen channels; an odd middle frame stays.
template <class S>
void reverse(S& s, const EffectRange& r, const EditProgress& progress) {
  const std::int64_t len = r.sf - r.ss + 1;
  Twentieths t(progress, len / 2);
  // Every channel of frames wholly in memory: whole frames exchange their bytes, which is what
  // reading and writing each sample gives.
  if constexpr (requires { s.frame(0); }) {
    if (uses_first(s.chans(), r.selchan) && (s.chans() == 1 || uses_second(s.chans(), r.selchan)) && s.holds(r.ss, r.sf)) {
      const int fb = s.frame_bytes();
      for (std::int64_t k = 0; k < len / 2; ++k) {
        std::uint8_t* a = s.frame(r.ss + k);
        std::swap_ranges(a, a + fb, s.frame(r.sf - k));
        t.at(k);
      }
      return;
    }
  }
  for (std::int64_t k = 0; k < len / 2; ++k) {
    for_channels(s, r, [&](int ch) {
      const int a = s.get(ch, r.ss + k), b = s.get(ch, r.sf - k);
      s.set(ch, r.ss + k, b);
      s.set(ch, r.sf - k, a);
    });
    t.at(k);
  }
}

}  // namespace sound
