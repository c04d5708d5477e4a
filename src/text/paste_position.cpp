// Paste positioning: arrow moves and random positions.
#include "text/paste_position.h"

namespace text {

int arrow_move(int pos, int step, int dir, PositionRange range, bool loop) {
  long long v = static_cast<long long>(pos) + static_cast<long long>(dir) * step;
  if (!loop || range.max < 0) return clamp_position(int(v), range);
  // Wrapping adds or subtracts whole turns of maximum + 1; done arithmetically, not by a loop.
  const long long turn = static_cast<long long>(range.max) + 1;
  if (dir < 0 && v < 0) v += ((-v + turn - 1) / turn) * turn;
  if (dir > 0 && v > range.max) v -= ((v - range.max + turn - 1) / turn) * turn;
  return int(v);
}

int random_position(PositionRange r, const std::function<int(int)>& random_below) {
  const long long span = static_cast<long long>(r.max) - r.min;
  // An empty or reversed range has nothing to choose from: its minimum, never a call with n <= 0.
  if (span <= 0 || span > 0x7FFFFFFF) return r.min;
  return r.min + random_below(int(span));
}

}  // namespace text
