// src/imaging/effects/generative.h: kernels that add content to the selection: stars and snow,
// colour wool, hot air, flame and hellfire, combustion and the 3D bevel step. Offsets count from
// the selection's top-left corner; fc and bc are mode values. No Qt, no forms, no globals.
#pragma once
#include <cstdint>

#include "imaging/effects/effect_plane.h"

namespace imaging::effects {

// Stars and Snow: one draw per centre (rows and columns 2 .. size - 3, rows outer); some draws
// blend the centre and neighbours with fc. Masked pixels are skipped. Progress: row - 4, clamped
// at 0, of height - 3.
void stars(core::Image32& sel, const Mode& m, std::uint32_t fc, int force, const Mask& mask, Random& rnd,
           const core::ProgressFn& progress);
void snow(core::Image32& sel, const Mode& m, std::uint32_t fc, int force, const Mask& mask, Random& rnd,
          const core::ProgressFn& progress);

// A random walk of colours with step p (0..255) over a texture of the selection's size, written
// through UNI. Progress per row.
void colour_wool(core::Image32& sel, const Mode& m, int step, Random& rnd, const core::ProgressFn& progress);

// Hot air: every row (or column when vertical) shifts along itself by a wave of its index.
enum class WaveLaw { Sine = 0, Rectangle = 1, Triangle = 2, Noise = 3 };
struct HotAirSpec {
  WaveLaw law = WaveLaw::Sine;
  int duty = 0;         // 0..100 (rectangle, triangle)
  int amplitude = 1;    // pixels
  int wavelength = 0;   // pixels; 0 with a periodic law leaves every line as it is
  int phase = 0;        // degrees
  bool vertical = false;
};
// The shift of line l (rounded half to even); noise draws one uniform real per line.
int hot_air_shift(const HotAirSpec& spec, int line, Random& rnd);
void hot_air(core::Image32& sel, const HotAirSpec& spec, Random& rnd, const core::ProgressFn& progress);

// Flame (oslab 0..1000) and HellFire (1001..2001): a heat map grown upward from a random bottom
// row, then the picture coloured from fc to bc by the heat. The outermost columns stay. Progress:
// heat rows 0 .. height - 2, then colour rows 0 .. height - 1.
void flame(core::Image32& sel, const Mode& m, std::uint32_t fc, std::uint32_t bc, int oslab, Random& rnd,
           const core::ProgressFn& progress);

// Combustion: flames of force 0..1000 and noise 0..100 rising from the top borders of the region
// that the mask sense selects for colour c; around paints only outside that region, otherwise
// the region itself turns bc. Progress per row (1 .. height - 1).
struct CombustSpec {
  int force = 0;
  int noise = 0;
  std::uint32_t colour = 0;
  bool around = true;
  bool sense = false;   // ninvmark
};
void combust(core::Image32& sel, const Mode& m, std::uint32_t fc, std::uint32_t bc, const CombustSpec& spec,
             Random& rnd, const core::ProgressFn& progress);

// One step of the 3D bevel: the fc pixels on an upper-left edge and on a lower-right edge turn
// light and dark (shape 0; shape 1 swaps them) by the step cur of max. Progress per column.
void bevel3d_step(core::Image32& sel, const Mode& m, std::uint32_t fc, int shape, int cur, int max,
                  const core::ProgressFn& progress);

}  // namespace imaging::effects
