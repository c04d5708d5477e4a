// src/canvas/picture/session_strip_kernel.h: the 777 values of the session's palette strip ("pal256.bmp", one row).
// Pure code: no Qt, no forms, no Unit1 globals.
#pragma once
#include <array>
#include <cstdint>

#include "core/uni_palette.h"
#include "platform/base/ansistring.h"

namespace canvas {

inline constexpr int kSessionStripWidth = 777;
// Pixel slots after the 768 palette components.
inline constexpr int kSlotFC = 768, kSlotBC = 769, kSlotSelX = 770, kSlotSelY = 771, kSlotSelW = 772,
                     kSlotSelH = 773, kSlotWeight = 774, kSlotCX = 775, kSlotCY = 776;

struct SessionValues {
  core::Palette768 palette{};
  int fc = 0, bc = 0;
  int sel_x = 0, sel_y = 0, sel_w = 0, sel_h = 0;
  AnsiString weight_caption;   // the weight label's text
  long double cx = 0, cy = 0;  // cursor, pixel centres at n + 0.5
};

// Line weight as stored: the caption's integer; 1 when it is not one, below 1 or above 2^24.
int session_weight(const AnsiString& caption);

// Cursor coordinate as stored: truncated; 0 when not finite, negative or above 2^24.
int session_cursor(long double c);

// Colour integers of the strip's pixels, each value cut to its low 24 bits.
std::array<std::int32_t, kSessionStripWidth> session_strip(const SessionValues& v);

}  // namespace canvas
