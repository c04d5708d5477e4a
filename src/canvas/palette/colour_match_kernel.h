// src/canvas/palette/colour_match_kernel.h: turning colours into palette indexes, and the palette tools built on it.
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

// ---- Excluding colours one by one (values are indexes or colour integers)

using ValueRgb = std::function<std::array<int, 3>(std::int32_t value)>;

struct ColourCensus {
  std::vector<std::int32_t> values;   // distinct values in order of first appearance
  std::array<double, 3> mean{};       // mean red, green, blue over all pixels
};

// progress every 128 pixels: (pixels done, pixel count).
ColourCensus take_census(std::span<const std::int32_t> plane, const ValueRgb& rgb, const ProgressFn& progress = {});

// The start value of the "exclude until" question: with halve, half the smallest power of two
// not below n; otherwise n - cnt.
int exclusion_start(int n, int cnt, bool halve);

struct ExclusionHooks {
  std::function<void(int step, int steps)> step_begins;   // step 1..steps
  ProgressFn pair_search;   // every 128 values of the first search for pairs: (i, values searched)
};

// Removes cnt values: each time the closest remaining pair (sum of channel differences; the first
// strictly closest), the one farther from the mean giving way to the other in every pixel.
void exclude_colours(std::span<std::int32_t> plane, const ColourCensus& census, int cnt, const ValueRgb& rgb,
                     const ExclusionHooks& hooks = {});

// ---- Tone merging and palette compaction

// One channel merged in steps of n (n >= 2), clamped to 0..255.
int merge_tone(int v, int n);

// New index of every old one when the marked entries move, in ascending order, to 0, 1, 2, ...;
// unmarked ones map to 0. pal keeps the moved colours and is black past them.
std::array<std::uint8_t, 256> compact_palette(core::Palette768& pal, const std::array<bool, 256>& used);

}  // namespace canvas
