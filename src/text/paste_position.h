// Arithmetic of the paste-positioning view: anchors, arrow steps with Loop, ranges, random and
// typed positions, and the cursor's contrast colour. No windows, no globals.
#pragma once
#include <functional>

#include "platform/types.h"

namespace text {

inline constexpr int kMaxArrowStep = 10;

// Which point of the bitmap sits on the cursor, per axis: 0 the last column (row), 1 the centre
// (halves rounded down), 2 the first.
constexpr int anchor_offset(int size, int anchor) {
  return anchor == 0 ? size - 1 : anchor == 1 ? size / 2 : 0;
}
// Top-left of a bitmap of that size whose anchor point lies on the cursor.
constexpr int anchored_origin(int cursor, int size, int anchor) { return cursor - anchor_offset(size, anchor); }
static_assert(anchored_origin(7, 5, 1) == 5 && anchored_origin(7, 10, 0) == -2);

// The nine anchor keys Q W E / A S D / Z X C as (column, row) in this order.
struct Anchor { int column, row; };
inline constexpr char kAnchorKeys[9] = {'Q', 'W', 'E', 'A', 'S', 'D', 'Z', 'X', 'C'};
constexpr Anchor anchor_of_key(int index) { return Anchor{index % 3, index / 3}; }

struct PositionRange {
  int min = 0, max = 0;
  friend constexpr bool operator==(const PositionRange&, const PositionRange&) = default;
};

// The cursor range on one axis: with Loop the picture itself, without it extended by the
// bitmap's size beyond both edges.
constexpr PositionRange cursor_range(bool loop, int picture_size, int bitmap_size) {
  return loop ? PositionRange{0, picture_size - 1} : PositionRange{-bitmap_size, bitmap_size + picture_size};
}

// Arrow acceleration: each held arrow raises the step by one, up to kMaxArrowStep.
constexpr int next_arrow_step(int step) { return step + 1 < kMaxArrowStep ? step + 1 : kMaxArrowStep; }

// One arrow move by step in direction dir (-1 or +1). With Loop a move past 0 or the maximum
// wraps around by maximum + 1; without it the position stops at the ends.
int arrow_move(int pos, int step, int dir, PositionRange range, bool loop);

constexpr int clamp_position(int v, PositionRange r) { return v < r.min ? r.min : v > r.max ? r.max : v; }

// A uniform random position from min up to, not including, max; an empty range gives min.
// random_below(n) returns an integer 0..n-1 for n >= 1.
int random_position(PositionRange r, const std::function<int(int)>& random_below);

// The cursor mark's colour on a picture pixel: cyan on reddish pixels (red 128 or more, green and
// blue below 128), red on all others.
constexpr TColor cursor_contrast(TColor pixel) {
  return (GetRValue(pixel) >= 128 && GetGValue(pixel) < 128 && GetBValue(pixel) < 128) ? RGB(0, 255, 255)
                                                                                          : RGB(255, 0, 0);
}

}  // namespace text
