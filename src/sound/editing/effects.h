// src/sound/editing/effects.h: the sound effects as kernels over a sample store (see
// edit_kernels.h for S): amplify/fade, the low- and high-frequency filters, cutting the DC
// component, noise cut, the Math mappings and reverse. Frames ss..sf, the channels of the
// channel rule for selchan, every written value clamped to the sound's range. No window.
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <cstdint>
#include <vector>

#include "sound/editing/block_edit.h"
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
inline int amplified(const EffectRange& r, int v, double g) { return r.clamp(std::int64_t(v / 100.0 * g)); }
inline double amplify_gain(const EffectRange& r, int a, int b, std::int64_t i) {
  return r.sf == r.ss ? a : a + double(i - r.ss) / double(r.sf - r.ss) * (b - a);
}

// Amplify over frames in memory: the samples are read and written where they lie, and a gain
// that stays the same (a = b, where amplify_gain gives a itself) looks each value up in a table
// made with the same formula; the bytes are the ones sample by sample gives.
class Amplifier {
public:
  Amplifier(const EffectRange& r, int a, int b, int bytes) : m_r(r), m_a(a), m_b(b), m_bytes(bytes) {
    if (a == b || r.sf == r.ss) {
      const int lo = bytes == 2 ? -32768 : -128;
      m_table.resize(bytes == 2 ? 65536 : 256);
      for (std::size_t k = 0; k < m_table.size(); ++k) m_table[k] = std::int16_t(amplified(r, lo + int(k), a));
    }
  }
  // Frames first..last (within ss..sf, in s) of the chosen channels; s holds 1- or 2-byte samples.
  template <class S>
  void run(S& s, std::int64_t first, std::int64_t last, Twentieths& t) const {
    const bool c1 = uses_first(s.chans(), m_r.selchan), c2 = uses_second(s.chans(), m_r.selchan);
    const int bytes = m_bytes, off = bytes == 2 ? 32768 : 128;
    // A steady gain: each sample of the chosen channels looked up in the table by a loop over
    // the samples themselves, every channel's in one run or one channel's every other.
    const bool whole = c1 && (s.chans() == 1 || c2);
    const std::int64_t per_frame = whole ? s.chans() : 1, step = (whole ? 1 : s.chans()) * bytes, skip = c1 ? 0 : bytes;
    const std::int16_t* const table = m_table.data();
    // Copies the loop keeps in registers: the stores through p could reach anything by reference.
    const auto steady = [&s, per_frame, step, skip, table, bytes, off](std::int64_t a, std::int64_t b) {
      const std::int64_t count = (b - a + 1) * per_frame;
      std::uint8_t* p = s.frame(a) + skip;
      if (bytes == 2 && std::endian::native == std::endian::little) {
        for (std::int64_t k = 0; k < count; ++k, p += step) {
          std::int16_t v;
          std::memcpy(&v, p, 2);
          std::memcpy(p, &table[v + 32768], 2);
        }
      } else {
        for (std::int64_t k = 0; k < count; ++k, p += step) put_raw_sample(p, bytes, table[raw_sample(p, bytes) + off]);
      }
    };
    const auto varying = [&](std::int64_t a, std::int64_t b) {
      for (std::int64_t i = a; i <= b; ++i) {
        std::uint8_t* f = s.frame(i);
        const double g = amplify_gain(m_r, m_a, m_b, i);
        if (c1) put_raw_sample(f, bytes, amplified(m_r, raw_sample(f, bytes), g));
        if (c2) put_raw_sample(f + bytes, bytes, amplified(m_r, raw_sample(f + bytes, bytes), g));
      }
    };
    if (m_table.empty()) in_quiet_runs(t, first, last, m_r.ss, 1, varying);
    else in_quiet_runs(t, first, last, m_r.ss, 1, steady);
  }
private:
  EffectRange m_r;
  int m_a, m_b, m_bytes;
  std::vector<std::int16_t> m_table;
};

template <class S>
void amplify(S& s, const EffectRange& r, int a, int b, const EditProgress& progress) {
  Twentieths t(progress, r.sf - r.ss);
  if constexpr (requires { s.frame(0); s.bytes(); }) {
    if ((s.bytes() == 1 || s.bytes() == 2) && s.holds(r.ss, r.sf)) {
      Amplifier(r, a, b, s.bytes()).run(s, r.ss, r.sf, t);
      return;
    }
  }
  for (std::int64_t i = r.ss; i <= r.sf; ++i) {
    const double g = amplify_gain(r, a, b, i);
    for_channels(s, r, [&](int ch) { s.set(ch, i, amplified(r, s.get(ch, i), g)); });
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
// the more the quieter they are. A level of 0 changes nothing (its weight would be 0 / 0), and
// neither does a negative one, which no sample is below.
template <class S>
void noise_cut(S& s, const EffectRange& r, int level, const EditProgress& progress) {
  const int l = level;
  if (l <= 0) return;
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

// Reverse written block by block into a new sound: frames first..last of out (within ss..sf)
// take the chosen channels of frames ss + sf - n of the sound before the edit, which mirror
// (the block of those frames) holds; the other channels stay as out has them. The same bytes
// as reverse() gives in place.
template <class Out, class Mirror>
void reverse_into(Out& out, const Mirror& mirror, const EffectRange& r, std::int64_t first, std::int64_t last, Twentieths& t) {
  const bool c1 = uses_first(out.chans(), r.selchan), c2 = uses_second(out.chans(), r.selchan);
  const int fb = out.frame_bytes(), bytes = out.bytes();
  // Whole frames of a size known here, or one channel's samples, copied in reverse order.
  const auto reversed = [&](auto unit, int offset, std::int64_t a, std::int64_t b) {
    using Unit = decltype(unit);
    std::uint8_t* to = out.frame(a) + offset;
    const std::uint8_t* from = mirror.frame(r.ss + r.sf - a) + offset;
    const std::int64_t step = fb;   // a copy the loop keeps in a register
    for (std::int64_t k = 0; k <= b - a; ++k, to += step, from -= step) {
      Unit v;
      std::memcpy(&v, from, sizeof(Unit));
      std::memcpy(to, &v, sizeof(Unit));
    }
  };
  const auto frames = [&](std::int64_t a, std::int64_t b) {
    if (c1 && (out.chans() == 1 || c2)) {
      if (fb == 4) return reversed(std::uint32_t{}, 0, a, b);
      if (fb == 2) return reversed(std::uint16_t{}, 0, a, b);
      if (fb == 1) return reversed(std::uint8_t{}, 0, a, b);
      for (std::int64_t n = a; n <= b; ++n) std::memcpy(out.frame(n), mirror.frame(r.ss + r.sf - n), std::size_t(fb));
      return;
    }
    const int offset = c1 ? 0 : bytes;
    if (bytes == 2) return reversed(std::uint16_t{}, offset, a, b);
    if (bytes == 1) return reversed(std::uint8_t{}, offset, a, b);
    for (std::int64_t n = a; n <= b; ++n)
      std::memcpy(out.frame(n) + offset, mirror.frame(r.ss + r.sf - n) + offset, std::size_t(bytes));
  };
  in_quiet_runs(t, first, last, r.ss, 2, frames);   // reverse() counts len / 2 exchanges
}

// amplify() and reverse() as block edits (edit_in_blocks) of a sound that holds frames ss..sf,
// ss >= 0, with 1- or 2-byte samples (amplify: an empty edit otherwise). progress outlives
// the edit.
inline BlockEdit amplify_blocks(const EffectRange& r, int a, int b, int bytes, const EditProgress& progress) {
  if (r.ss < 0 || (bytes != 1 && bytes != 2)) return {};
  auto amp = std::make_shared<const Amplifier>(r, a, b, bytes);
  auto t = std::make_shared<Twentieths>(progress, r.sf - r.ss);
  return [r, amp, t](BufferSamples& block, BlockSource&) {
    const std::int64_t first = std::max(r.ss, block.first_frame()), last = std::min(r.sf, block.last_frame());
    if (first <= last) amp->run(block, first, last, *t);
  };
}

inline BlockEdit reverse_blocks(const EffectRange& r, const EditProgress& progress) {
  if (r.ss < 0) return {};
  auto t = std::make_shared<Twentieths>(progress, (r.sf - r.ss + 1) / 2);
  return [r, t](BufferSamples& block, BlockSource& before) {
    const std::int64_t first = std::max(r.ss, block.first_frame()), last = std::min(r.sf, block.last_frame());
    if (first > last) return;
    const BufferSamples& mirror = before.frames(r.ss + r.sf - last, r.ss + r.sf - first);
    reverse_into(block, mirror, r, first, last, *t);
  };
}

}  // namespace sound
