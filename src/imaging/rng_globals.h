// src/imaging/rng_globals.h: the random drawing's settings (until the program ends, or loaded
// from a .rng file) and its run state. Defined in random_drawing.cpp.
#pragma once
#include <array>
#include <cstdint>

namespace Unit1 {
extern std::array<std::uint8_t, 15> rngflags;   // actions 4..18 take part in a run when 1
extern int rngwmin, rngwmax;   // random line weight range, 1..1000
extern int rngpmin, rngpmax;   // random polyline segment count range, 1..100
extern int rngiter;            // actions per run, 1..1000
extern bool rngrund;           // the settings command runs: a second call returns at once
extern int lastrngseti, lastrngsetp;   // first visible and cursor row of the settings menu
}  // namespace Unit1
