// src/canvas/palette/colour_match_kernel.h: turning colours into palette indexes by the twelve methods.
// Pure code: no Qt, no forms, no Unit1 globals. Colours are integers 0x00BBGGRR; pictures are
// rows top to bottom, pixels left to right; index planes hold one byte per pixel.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/progress.h"
#include "core/uni_palette.h"

namespace canvas {

// Called only between two whole steps (rows, values), so the data are consistent if it repaints.
using ProgressFn = core::ProgressFn;
// The program's random source: uniform 0..2^31-2, one call per draw.
using NextIntFn = std::function<std::int32_t()>;

// Taken as the largest possible distance between two colours.
inline constexpr double kLargestDistance = 441.673;

// The twelve methods, numbered as the method menu lists them.
enum MatchCode : int {
  kUniSimple = 0, kUniSuper = 1, kHyperSimple = 2, kHyperSuper = 3,
  kCurrentExact = 4, kCurrentNearest = 5,
  kCurrent2Abs = 6, kCurrent2Rel = 7, kCurrent3Abs = 8, kCurrent3Rel = 9, kCurrent4Abs = 10, kCurrent4Rel = 11,
};

// Code of the checked items: Hyper first, then the first checked current-palette item (0..7, -1 for
// none), else UNI; Simple or Super picks between the two UNI and the two Hyper codes.
constexpr int match_code(bool hyper, bool simple, int first_current_item) {
  if (hyper) return simple ? kHyperSimple : kHyperSuper;
  if (first_current_item >= 0) return kCurrentExact + first_current_item;
  return simple ? kUniSimple : kUniSuper;
}
static_assert(match_code(true, false, 3) == 3 && match_code(false, true, 7) == 11 &&
              match_code(false, false, -1) == 1);

// A random integer 0..n-1 from one draw; 0 without a draw when n is 0 or less.
int random_below(const NextIntFn& next, int n);

// Euclidean distance of two colours given as red, green, blue.
double colour_distance(int r1, int g1, int b1, int r2, int g2, int b2);

// The entry of pal chosen for one colour by a current-palette code (4..11). Exact: first equal
// entry, else 0. Nearest: ties keep the lower index. 2..4 candidates: ordered nearest first with
// entry 0 in every slot at the start, a later entry entering only when strictly nearer; then a
// weighted random choice (absolute: 441.673 - d; relative: 1 - d / the remaining sum).
int current_palette_entry(const core::Palette768& pal, int r, int g, int b, int code, const NextIntFn& next);

// What the adaptive search reports after each pass over the picture.
struct HyperPass {
  double step;     // quantisation step of the pass
  bool overflow;   // more than 256 colours: the pass stopped early
  int colours;     // entries filled by the pass
};

struct MatchHooks {
  ProgressFn rows;                                // (row just finished, height)
  std::function<void(const HyperPass&)> hyper;    // after each search pass of codes 2 and 3
};

// Fills index (width * height) by the method code. Codes 0..3 also write pal (the UNI palette of
// uni_size, or the adaptive palette with the unused entries black); codes 4..11 only read it.
// rendered receives the colour of each chosen entry. All three planes hold width * height pixels.
void match_picture(int code, int uni_size, std::span<const std::int32_t> colours, int width, int height,
                   core::Palette768& pal, std::span<std::uint8_t> index, std::span<std::int32_t> rendered,
                   const NextIntFn& next, const MatchHooks& hooks = {});

// The colour of every index through the palette (re-rendering a picture from its index plane).
void render_indexes(const core::Palette768& pal, std::span<const std::uint8_t> index, std::span<std::int32_t> colours);

}  // namespace canvas
