// src/imaging/stereo_kernel.h: stereo pictures from two frames or from a Z-map (red/cyan anaglyph,
// side-by-side pair, the Z-map shift into two frames, the split of an anaglyph) and the pictures of
// the anaglyph glasses test. Pure code over planes of mode values (colour integers in 24-bit mode,
// UNI palette indexes in 8-bit mode); every new colour goes through the mode once.
#pragma once
#include <cstdint>

#include "core/image.h"
#include "core/progress.h"
#include "imaging/effects/effect_plane.h"

namespace imaging::stereo {

using effects::Mode;
using effects::Rgb;

constexpr int kEyeBand = 30;   // rows of the black band above a stereo pair that holds the eye dots

// The divider of the maximum-depth choice "4", "8", "16", "32", "64", "128" (index 0..5).
constexpr int divider_of_depth(int index) { return 32 >> index; }
static_assert(divider_of_depth(1) == 16 && divider_of_depth(5) == 1);

// Red from the left frame, green and blue from the right one (same size); progress per row.
core::Image32 anaglyph(const core::Image32& left, const core::Image32& right, const Mode& m,
                       const core::ProgressFn& progress);

// The two frames side by side (2W by H + band), the band rows black (mode value 0); progress
// per row of the result.
core::Image32 pair(const core::Image32& left, const core::Image32& right, int band, const core::ProgressFn& progress);

struct ZmapOptions {
  int divider = 16;           // 1..32: (grey - 128) / divider is the total shift in pixels
  bool smoothing = true;      // fractional shifts, each colour spread over two pixels, added up
  bool paint_empty = true;    // pixels that got nothing take the buffer picture's own pixel
};

// The left frame in columns 0..W-1 and the right frame in W..2W-1 of a 2W by H + band plane, the
// band rows black: the buffer picture `picture` shifted by the depth of `zmap` (both W by H).
core::Image32 zmap_pair(const core::Image32& zmap, const core::Image32& picture, const Mode& m,
                        const ZmapOptions& o, int band, const core::ProgressFn& progress);

struct Frames {
  core::Image32 left, right;
};
// The same as two W by H frames.
Frames zmap_frames(const core::Image32& zmap, const core::Image32& picture, const Mode& m, const ZmapOptions& o,
                   const core::ProgressFn& progress);

// The left frame keeps the anaglyph's red, the right one its green and blue.
Frames split_anaglyph(const core::Image32& anaglyph, const Mode& m, const core::ProgressFn& progress);

// One deposit on a pixel that has already received n colours: the running mean (integer division
// per channel), or without averaging the weighted colour added on, capped at 255.
constexpr Rgb average_deposit(Rgb old, int n, Rgb src) {
  return {(old.r * n + src.r) / (n + 1), (old.g * n + src.g) / (n + 1), (old.b * n + src.b) / (n + 1)};
}
Rgb add_deposit(Rgb old, Rgb src, double weight);

// ---- the anaglyph glasses test

// Intensity of stripe column x of a stripe w wide: black for the first twentieth, full for the
// last, a ramp between.
constexpr int glasses_ramp(int x, int w) {
  if (x < w / 20) return 0;
  if (x > w * 19 / 20) return 255;
  const int span = w * 18 / 20;
  return span > 0 ? (x - w / 20) * 255 / span : 255;
}
static_assert(glasses_ramp(500, 1000) == 127 && glasses_ramp(49, 1000) == 0 && glasses_ramp(951, 1000) == 255);

// Text id of the verdict of an answer 1..10.
constexpr int glasses_verdict_text(int value) { return 409 + value / 2; }

// The stripe of step 1 (cyan: the red glass must block it) or step 2 (red), colour integers.
core::Image32 glasses_stripe(int w, int h, bool cyan);
// The shaded spectrum of step 3, colour integers.
core::Image32 glasses_spectrum(int w, int h);

}  // namespace imaging::stereo
