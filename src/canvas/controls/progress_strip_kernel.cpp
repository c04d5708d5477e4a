// src/canvas/controls/progress_strip_kernel.cpp: progress strip arithmetic and the adaptive pass line.
#include "canvas/controls/progress_strip_kernel.h"

#include <algorithm>
#include <cstdio>

namespace canvas {

// Pure arithmetic for the progress strip: a range is put in order, positions are clamped into it
// and then become a percentage, a bar width or a text. Raising max comes before clamping, since
// std::clamp needs its bounds in order.
ProgressRange prepared_range(int min, int max, int cur) {
  max = std::max(max, min);
  return {min, max, std::clamp(cur, min, max)};
}

int clamped_position(const ProgressRange& r, int cur) { return std::clamp(cur, r.min, r.max); }

bool strip_needs_redraw(int old_pos, int pos, int max) {
  if (max <= 0) return false;
  // Widened because pos * 100 overflows an int above about 21 million. With max 300, positions 3
  // and 5 are both 1%; 6 gives 2%.
  return (long long)old_pos * 100 / max != (long long)pos * 100 / max;
}

int strip_bar_width(int strip_width, int pos, int max) {
  return int((long long)(strip_width - 1) * pos / max);
}

AnsiString strip_text(int pos, int max, bool percent) {
  if (percent) return IntToStr((long long)pos * 100 / max) + "%";
  return IntToStr(pos) + "/" + IntToStr(max);
}

AnsiString hyper_pass_line(const HyperPass& pass, const AnsiString& clrs) {
  char step[32];
  std::snprintf(step, sizeof step, "%.5g", pass.step);
  return AnsiString(step) + " (" + (pass.overflow ? ">" : "") + IntToStr(pass.colours) + clrs + ")";
}

}  // namespace canvas
