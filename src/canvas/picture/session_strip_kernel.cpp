// src/canvas/picture/session_strip_kernel.cpp: packing the picture state into the session's palette strip.
#include "canvas/picture/session_strip_kernel.h"

#include <cmath>

namespace canvas {
namespace {
constexpr long double kLimit = 16777216;   // values are kept in 24 bits
// Masking turns a negative value into its low bits: -1 is stored as 16777215.
constexpr std::int32_t low24(long long v) { return std::int32_t(v & 0xFFFFFF); }
}  // namespace

int session_weight(const AnsiString& caption) {
  try {
    const int w = StrToInt(caption);
    return w < 1 || w > kLimit ? 1 : w;
  } catch (const EConvertError&) {
    // An empty or non-integer caption lands here, as StrToInt raises on it.
    return 1;
  }
}

int session_cursor(long double c) {
  // Tested first, since a NaN fails both comparisons below and would reach the conversion to int.
  if (!std::isfinite(c)) return 0;
  const long double t = std::trunc(c);
  return t < 0 || t > kLimit ? 0 : int(t);
}

std::array<std::int32_t, kSessionStripWidth> session_strip(const SessionValues& v) {
  std::array<std::int32_t, kSessionStripWidth> s{};
  // Fills slots 0..767; the nine assignments below fill the rest of the row, 768..776.
  for (int x = 0; x < 768; ++x) s[x] = low24(v.palette[x]);
  s[kSlotFC] = low24(v.fc);
  s[kSlotBC] = low24(v.bc);
  s[kSlotSelX] = low24(v.sel_x);
  s[kSlotSelY] = low24(v.sel_y);
  s[kSlotSelW] = low24(v.sel_w);
  s[kSlotSelH] = low24(v.sel_h);
  s[kSlotWeight] = low24(session_weight(v.weight_caption));
  s[kSlotCX] = low24(session_cursor(v.cx));
  s[kSlotCY] = low24(session_cursor(v.cy));
  return s;
}

}  // namespace canvas
