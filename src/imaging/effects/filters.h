// src/imaging/effects/filters.h: kernels that read a neighbourhood or a position: blur, sharpness,
// bevel, stone relief and the gradient. Neighbourhood filters read a copy of the selection, so
// pixels already written never feed later ones; bevel and gradient write in place.
#pragma once
#include <cstdint>

#include "imaging/effects/effect_plane.h"

namespace imaging::effects {

// The window of the blur: columns i - left .. i + right and rows j - up .. j + down, clipped to
// the selection. diameter >= 1, shift 0 or -1, direction 0 both, 1 horizontal, 2 vertical.
struct BlurWindow {
  int left, right, up, down;
};
BlurWindow blur_window(int diameter, int shift, int direction);

// Each channel becomes floor((force * sum / k + c * (100 - force)) / 100) over the k window
// pixels inside the selection; computed from running sums, so the cost does not depend on the
// diameter. Progress per column.
void blur(core::Image32& sel, const Mode& m, int diameter, int force, int shift, int direction,
          const core::ProgressFn& progress);

// Sharpness: over the (2 radius + 1)-square window clipped to the selection, mean = sum div k,
// channel = Round(c - amount * (mean - c) / 100), clamped. Progress per column.
void sharpen(core::Image32& sel, const Mode& m, int radius, int amount, const core::ProgressFn& progress);

// Bevel of radius rad along the selection's edges: shape 0 lights the top and left and darkens
// the bottom and right, shape 1 the reverse. Progress 0 .. width + height - 2.
void bevel(core::Image32& sel, const Mode& m, int shape, int rad, const core::ProgressFn& progress);

// Stone relief: (255 + neighbour - own) div 2 per channel with the neighbour at (i + ofx, j + ofy),
// mid grey where the neighbour lies outside, then greyed. Progress per row in each of its three
// phases (fill, relief, grey).
void stone(core::Image32& sel, const Mode& m, int ofx, int ofy, const core::ProgressFn& progress);

// Gradient from fc to bc: normal (interpolated, through UNI) or flat (a random dither of the two
// mode values), left to right or top to bottom; masked pixels are skipped. Progress per row.
struct GradientSpec {
  std::uint32_t fc = 0, bc = 0;
  bool flat = false;
  bool top_to_bottom = false;
};
void gradient(core::Image32& sel, const Mode& m, const GradientSpec& spec, const Mask& mask, Random& rnd,
              const core::ProgressFn& progress);

}  // namespace imaging::effects
