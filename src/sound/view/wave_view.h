// src/sound/view/wave_view.h: the arithmetic and drawing of the waveform view, over plain
// values and a sample reader. No window, no globals.
#pragma once
#include <cstdint>
#include <string>

#include "sound/store/texts.h"

class TBitmap;

namespace sound {

// Clamps of the redraw, in their order: the cursor into the sound, the view start so that the
// cursor stands in the view (brought back to its middle when it left it).
void clamp_view(std::int64_t datamlen, std::int64_t mlen, std::int64_t& curpos, std::int64_t& curstart);
// View start that puts the cursor in the middle of the view, as far as the sound allows.
std::int64_t centred_start(std::int64_t datamlen, std::int64_t mlen, std::int64_t curpos);
// Frames of one cursor step: Floor(k * zoom1 / zoom2), at least 1.
std::int64_t cursor_step(int k, std::int64_t zoom1, std::int64_t zoom2);

// Time grid: lines per second (sra) and spacing in milliseconds (asra). The spacing is the
// smallest power of ten seconds spanning at least 50 pixels, never under 1 ms.
struct GridSpacing {
  double sra = 1000;
  std::int64_t asra = 1;
};
GridSpacing grid_spacing(std::int64_t mlen, std::int32_t rate, int width);

struct WaveViewInput {
  int width = 0, height = 0;
  std::int64_t curstart = 0, mlen = 0, curpos = 0;
  double pstep = 1;
  std::int64_t datamlen = 0;
  int numchan = 1, bitspersample = 8;
  std::int32_t rate = 1;
  std::int64_t sel1 = 0, sel2 = 0;   // selection ends in ascending order
  bool wassel = false;
  int selchan = 0, curchan = 0;
  int dividesel = 1;
  std::string ms_text = "ms", s_text = "s";   // texts 803 and 812
};

// Draws the whole view into bm (resized to width x height): white ground, extent band,
// selection band, centre lines, time grid with labels, waveform, division marks and cursor.
// Reads about width + 2 samples per channel whatever the zoom.
void draw_wave_view(TBitmap& bm, const WaveViewInput& in, const SampleAt& sample);

// Colours of the view (0x00BBGGRR).
constexpr std::int32_t kExtentColour = 200 | (200 << 8) | (240 << 16);
constexpr std::int32_t kCursorColour = 230 | (20 << 8) | (20 << 16);

}  // namespace sound
