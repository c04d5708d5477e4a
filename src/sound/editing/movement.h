// src/sound/editing/movement.h: the sound-source movement effect as a kernel over a stereo sample
// store (see edit_kernels.h for S): each frame's source position delays every channel by the
// sound's travel time to its ear and scales it by distance and direction. No window.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "sound/editing/edit_kernels.h"

namespace sound {

// Millimetres: ears at x = -90 (left) and +90 (right); sound travels 330000 mm a second.
inline constexpr double kLeftEarX = -90, kRightEarX = 90, kSoundSpeed = 330000;
inline constexpr double kLeftPreferred = 2.792526803190927;    // 160 degrees
inline constexpr double kRightPreferred = 0.3490658503988659;  // 20 degrees

struct EarResponse {
  std::int64_t delay = 0;   // frames
  double gain = 1;
};

// What one ear hears of a source at (x, y) mm at rate frames a second.
inline EarResponse ear_response(double x, double y, double ear_x, double preferred, int rate) {
  const double dx = x - ear_x;
  const double d = std::sqrt(dx * dx + y * y);
  EarResponse r;
  r.delay = std::int64_t(rate / kSoundSpeed * d);
  if (d == 0) return r;
  const double s = std::asin(std::clamp(y / d, -1.0, 1.0));
  const double a = dx >= 0 ? s : std::numbers::pi - s;
  r.gain = ((std::cos(a - preferred) + 1) / 2 + 0.25) * 4 / 5 / std::pow(2.0, d / 100000);
  return r;
}

struct MovementRange {
  std::int64_t ss = 0, sf = 0;   // frames, ss < sf
  int rate = 44100;
  int bits = 16;
  int clamp(std::int64_t v) const {
    const int lo = bits == 16 ? -32768 : -128, hi = bits == 16 ? 32767 : 127;
    return int(v < lo ? lo : (v > hi ? hi : v));
  }
};

// Moves the sound of frames ss..sf of both channels along the path that pos gives:
// pos(k, x, y) stores the source position for offset k (0 .. sf - ss). Frames are taken from
// sf down to ss, so every frame is read before a delayed write reaches it; the writes run past
// sf by the delay. Gaps that a changing delay leaves are filled on a straight line, a 41-frame
// notch softens the far end and the lead-in before the first written frame is silenced.
template <class S, class Pos>
void move_source(S& s, const MovementRange& r, Pos pos, const EditProgress& progress) {
  struct Lane {
    int ch;
    double ear_x, preferred;
    std::int64_t first = 0, last = 0, prev = 0, pv = 0;
    bool has_prev = false;
  };
  Lane lanes[2] = {{1, kLeftEarX, kLeftPreferred}, {2, kRightEarX, kRightPreferred}};
  double x = 0, y = 0;
  pos(std::int64_t(0), x, y);
  for (Lane& l : lanes) l.first = l.last = r.sf + ear_response(x, y, l.ear_x, l.preferred, r.rate).delay;
  Twentieths t(progress, r.sf - r.ss);
  for (std::int64_t i = r.sf; i >= r.ss; --i) {
    t.at(r.sf - i);
    pos(i - r.ss, x, y);
    for (Lane& l : lanes) {
      const EarResponse e = ear_response(x, y, l.ear_x, l.preferred, r.rate);
      const std::int64_t at = i + e.delay;
      l.last = std::max(l.last, at);
      l.first = std::min(l.first, at);
      const std::int64_t v = std::int64_t(s.get(l.ch, i) * e.gain);
      s.set(l.ch, at, r.clamp(v));
      if (l.has_prev && std::llabs(l.prev - at) > 1) {
        const bool up = l.prev > at;
        const std::int64_t lo = up ? at : l.prev, hi = up ? l.prev : at;
        const std::int64_t vlo = up ? v : l.pv, vhi = up ? l.pv : v;
        // The divisor is hi - lo + 1, as the effect has always filled its gaps.
        for (std::int64_t m = lo + 1; m <= hi - 1; ++m)
          s.set(l.ch, m, r.clamp(std::int64_t(double((vhi - vlo) * (m - lo)) / double(hi - lo + 1) + double(vlo))));
      }
      l.prev = at;
      l.pv = v;
      l.has_prev = true;
    }
  }
  for (Lane& l : lanes)
    for (int k = -20; k <= 20; ++k) {
      const std::int64_t f = l.last + k;
      s.set(l.ch, f, r.clamp(std::int64_t(double(s.get(l.ch, f)) * std::abs(k) / 20)));
    }
  for (Lane& l : lanes)
    for (std::int64_t f = r.ss; f < l.first; ++f) s.set(l.ch, f, 0);
}

}  // namespace sound
