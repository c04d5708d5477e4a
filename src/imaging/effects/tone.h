// src/imaging/effects/tone.h: per-pixel tone kernels over the selection's mode values: colorizer,
// contrast, brightness, colour, gamma, visions, channel exchange, thermo, black and white
// dithering, spray and colour switch. Pixels are visited column by column, each top to bottom;
// progress is the column (0 .. width - 1) unless said otherwise. No Qt, no forms, no globals.
#pragma once
#include <array>
#include <cstdint>

#include "imaging/effects/effect_plane.h"

namespace imaging::effects {

// c + v * (c - grey) div 50 per channel, grey = (r + g + b) div 3; -50 gives grey, 0 nothing.
void colorizer(core::Image32& sel, const Mode& m, int vr, int vg, int vb, const core::ProgressFn& progress);

// Each channel's mean over the selection, summed in floating point as c / (w * h), rounded half
// to even and clamped. Progress per column.
Rgb channel_means(const core::Image32& sel, const Mode& m, const core::ProgressFn& progress);
// c + v * (c - mean) div 50 per channel, with the means of channel_means.
void contrast(core::Image32& sel, const Mode& m, int v, Rgb mean, const core::ProgressFn& progress);

void brightness(core::Image32& sel, const Mode& m, int v, const core::ProgressFn& progress);   // c + v
// v * c div 100 per channel (percent).
void colour(core::Image32& sel, const Mode& m, int vr, int vg, int vb, const core::ProgressFn& progress);
void gamma(core::Image32& sel, const Mode& m, int v, const core::ProgressFn& progress);   // v * c div 100
// (c + v * c div 100) mod 256.
void visions(core::Image32& sel, const Mode& m, int v, const core::ProgressFn& progress);

// Each output channel from a source 0..7: r, g, b, 0, 255, 255 - r, 255 - g, 255 - b.
void exchange(core::Image32& sel, const Mode& m, const std::array<int, 3>& sources,
              const core::ProgressFn& progress);

// Smallest and largest grey (r + g + b) div 3 of the selection (256 and -1 when it is empty).
struct GreySpan {
  int lo = 256, hi = -1;
};
GreySpan grey_span(const core::Image32& sel, const Mode& m, const core::ProgressFn& progress);
// Blue through cyan, green and yellow to red in four bands of span width div 4.
void thermo(core::Image32& sel, const Mode& m, GreySpan span, const core::ProgressFn& progress);

// Ordered 4 x 4 dithering into white and black; tones 0..3 stand for 2, 3, 5 and 9 tones.
// Offsets count from the selection's top-left corner.
void blackwhite(core::Image32& sel, const Mode& m, int tones, const core::ProgressFn& progress);
// Whether the dither pattern puts white at (p, q) = (i mod 4, j mod 4) for level k in 0..1.
bool dither_white(double k, int p, int q);

// Writes fc where (|next_int| mod 99) + 1 < v: a share of (v - 1) / 99.
void spray(core::Image32& sel, std::uint32_t fc, int v, Random& rnd, const core::ProgressFn& progress);

// fc becomes bc; with swap also bc becomes fc. Mode values compared and written as they are.
void colour_switch(core::Image32& sel, std::uint32_t fc, std::uint32_t bc, bool swap,
                   const core::ProgressFn& progress);

// Every value becomes the mode's UNI value of its own colour, row by row (the conversion of an
// 8-bit picture to the UNI palette: m reads the old palette). Progress per row.
void remap_to_uni(core::Image32& plane, const Mode& m, const core::ProgressFn& progress);

}  // namespace imaging::effects
