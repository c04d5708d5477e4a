// The metronome's arithmetic.
#include "sound/metronome_kernel.h"

#include <algorithm>

namespace noteinput {

// Works out when a beat is due, which drum it sounds and where the row's circles lie. No state is
// kept here: the caller owns the timer and the step, passes them in, and moves the step on after a
// beat.
int clamp_tempo(int v) { return std::clamp(v, kTempoMin, kTempoMax); }
int clamp_size_a(int v) { return std::clamp(v, 1, kSizeAMax); }
int clamp_size_b(int v) { return std::clamp(v, 1, kSizeBMax); }
int clamp_quant(int v) { return std::clamp(v, 0, kQuantMax); }

int metro_period(int tempo) { return 60000 / clamp_tempo(tempo); }

bool metro_tick(std::uint32_t& otimer, std::uint32_t t, int tempo) {
  if (otimer == 0) {
    otimer = t == 0 ? 1 : t;   // 0 means "not started"
    return false;
  }
  const std::uint32_t p = std::uint32_t(metro_period(tempo));
  // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps past
  // zero.
  if (t - otimer < p) return false;
  otimer += p;
  return true;
}

int metro_drum(int step, int size_a, int size_b) {
  // Tested first, so the last beat wins over a multiple of B: A=4, B=2 gives 42, 36, 42, 38.
  if (step == size_a) return 38;
  if (size_b > 0 && step % size_b == 0) return 36;
  return 42;
}

int metro_next_step(int step, int size_a) { return step + 1 > size_a ? 1 : step + 1; }

std::array<std::uint32_t, 2> metro_beat_messages(int step, int size_a, int size_b) {
  const int drum = metro_drum(step, size_a, size_b);
  return {note_off(kMetroChannel, drum, 0), note_on(kMetroChannel, drum, 127)};
}

MetroCircles metro_circles(int width, int height, int size_a) {
  MetroCircles c;
  if (size_a <= 0) return c;
  c.s = height / 2;
  if (width - size_a * c.s * 2 < 0) c.s = (width / size_a) / 2;
  c.x1 = (width - 2 * c.s * size_a) / 2 + c.s;
  c.y = height / 2;
  c.r = c.s / 2;
  return c;
}

}  // namespace noteinput
