// src/canvas/controls/progress_strip_kernel.h: the arithmetic of the main window's progress strip and the lines
// that long colour passes show. Pure code: no Qt, no forms, no Unit1 globals.
#pragma once
#include <cstdint>

#include "canvas/palette/colour_match_kernel.h"
#include "platform/base/ansistring.h"

namespace canvas {

struct ProgressRange {
  int min = 0, max = 0, pos = 0;
};

// A new range: max raised to min when smaller, cur clamped into min..max.
ProgressRange prepared_range(int min, int max, int cur);

// Where the bar moves for cur: cur inside the range, else the nearer end.
int clamped_position(const ProgressRange& r, int cur);

// The strip is redrawn only when the whole percentage changes; never with a maximum of 0 or less.
bool strip_needs_redraw(int old_pos, int pos, int max);

// Width of the bar in a strip of strip_width pixels (the last column stays free); max > 0.
int strip_bar_width(int strip_width, int pos, int max);

// "37%" with percent, else "pos/max"; max > 0 when percent.
AnsiString strip_text(int pos, int max, bool percent);

// When the strip's moves show on screen (a repaint, the window let answer): the first move of a
// job at once, then none sooner than kStripIntervalMs after the last shown. Shown at each band
// or row, they cost a loaded machine up to a third more time for the same job.
constexpr std::uint32_t kStripIntervalMs = 40;
class StripPace {
public:
  void restart() { m_fresh = true; }
  // Whether a move at now (milliseconds, wrapping) shows; a shown move starts the wait anew.
  bool due(std::uint32_t now) {
    if (!m_fresh && now - m_last < kStripIntervalMs) return false;
    m_fresh = false;
    m_last = now;
    return true;
  }

private:
  bool m_fresh = true;
  std::uint32_t m_last = 0;
};

// The message line after an adaptive pass: "12.5 (231 clrs)", "9 (>256 clrs)"; clrs is the
// colour-count word of the current language, with its leading blank.
AnsiString hyper_pass_line(const HyperPass& pass, const AnsiString& clrs);

}  // namespace canvas
