// src/imaging/effects/outline.h: effects that grow around the shapes painted in the foreground
// colour: stroke, glow and shadow. Their marks are what drawing a filled disc (the platform's
// ellipse in the box the effect gives) around every source pixel in every pass would leave, but
// computed from one squared distance transform, so the cost does not grow with the weight.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/effects/effect_plane.h"

namespace imaging::effects {

// Squared Euclidean distance from every pixel of a width x height grid to the nearest pixel
// where source is true (row-major), or -1 where there is no source at all. Distances past 2^31 - 1 are held there.
std::vector<int> squared_distances(const std::vector<bool>& source, int width, int height);

// Stroke marks, row-major: a pixel is marked when a disc of weight w drawn around an open side
// neighbour of an fc pixel (a neighbour inside the selection that is not fc) covers it. The disc
// of weight w is the ellipse in the box (x - (w - 1), y - (w - 1)) .. (x + w, y + w), exclusive at
// the right and bottom: the offsets with dx^2 + dy^2 <= w (w - 1); weight 1 is the neighbour.
std::vector<bool> stroke_marks(const core::Image32& sel, std::uint32_t fc, int weight);
// Every marked pixel that is not fc becomes bc. Progress per column.
void stroke(core::Image32& sel, std::uint32_t fc, std::uint32_t bc, int weight, const core::ProgressFn& progress);

// Glow and shadow marks, row-major, 0..255: the intensity 255 - a * 255 div (weight + 2) of the
// smallest pass a (1 .. weight + 1) whose disc around a source covers the pixel, 0 where none
// does. The disc of pass a is the ellipse in the box (x - a, y - a) .. (x + a + 1, y + a + 1),
// exclusive at the right and bottom: the offsets with dx^2 + dy^2 <= a (a + 1). Sources are the
// fc pixels, for the glow only those with an open side.
std::vector<int> glow_marks(const core::Image32& sel, std::uint32_t fc, int weight, bool shadow);

// Blends every non-fc pixel toward colour (a mode value) by the mark at its source point
// (x - dx, y - dy); with only_tc set just the pixels equal to tc. Progress per column.
struct GlowSpec {
  int weight = 1;
  bool shadow = false;
  int dx = 0, dy = 0;        // the shadow's offset
  std::uint32_t colour = 0;  // bc for the glow, 0 for the shadow
  bool only_tc = false;      // the colour mask is on (its sense is not looked at)
  std::uint32_t tc = 0;
};
// Called as each of the weight + 1 passes starts, with its number (1, 2, ...) and the count; the
// passes run from the widest disc to the smallest, each putting down the marks of its ring with
// progress by columns; the blend follows under the last pass.
using PassFn = std::function<void(int pass, int passes)>;
void glow(core::Image32& sel, const Mode& m, std::uint32_t fc, const GlowSpec& spec,
          const core::ProgressFn& progress, const PassFn& on_pass = {});

}  // namespace imaging::effects
