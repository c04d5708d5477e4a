// Guide marks and stored areas as plain values (see marks.h).
#include "canvas/commands/marks_kernel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace canvas {

namespace {

// Turns the cursor into marks and tests, removes and lays out marks in the caller's array and
// count. A mark holds its coordinate as a pixel, as a distance from the far side or as a share of
// pka. mark_at_cursor applies these formulas and mark_on_row and mark_on_column repeat or invert
// them, so both sides must change together.
std::int32_t to_int32(long double v) {
  constexpr long double lo = std::numeric_limits<std::int32_t>::min();
  constexpr long double hi = std::numeric_limits<std::int32_t>::max();
  // Clamped before the cast, because converting an out-of-range value is undefined. Floor takes
  // -0.5 to -1, not 0.
  return std::int32_t(std::clamp(std::floor(v), lo, hi));
}

// Cursor coordinate c on a side of length size, as a share of pka.
std::int32_t share_of(long double c, int size, int pka) {
  if (pka <= 0 || size <= 0) return 0;
  // With c 50.5, size 200 and pka 1000 this gives 252; share_hits turns it back into floor(50.4),
  // pixel 50.
  return to_int32(c * pka / size);
}

// The pixel a share v of pka points at on a side of length size; none without a divisor.
bool share_hits(std::int32_t v, int size, int pka, int pixel) {
  if (pka <= 0) return false;
  return std::int64_t(pixel) == std::int64_t(std::floor((long double)(std::int64_t{size} * v) / pka));
}

}  // namespace

Metka mark_at_cursor(int kind, long double cx, long double cy, int w, int h, int pka) {
  const std::int32_t row = to_int32(cy), column = to_int32(cx);
  Metka m{column, row, kind};
  switch (kind) {
    // Row 30 of 100 is stored as 70, so the mark keeps its distance from the bottom when the
    // height changes.
    case 3: m.y = std::int32_t(std::int64_t{h} - row); break;
    case 4: m.x = std::int32_t(std::int64_t{w} - column); break;
    case 5: m.y = share_of(cy, h, pka); break;
    case 6: m.x = share_of(cx, w, pka); break;
    default: break;
  }
  return m;
}

bool mark_on_row(const Metka& m, int row, int h, int pka) {
  switch (m.kind) {
    case 1: return m.y == row;
    case 3: return std::int64_t{m.y} == std::int64_t{h} - row;
    case 5: return share_hits(m.y, h, pka, row);
    default: return false;
  }
}

bool mark_on_column(const Metka& m, int column, int w, int pka) {
  switch (m.kind) {
    case 2: return m.x == column;
    case 4: return std::int64_t{m.x} == std::int64_t{w} - column;
    case 6: return share_hits(m.x, w, pka, column);
    default: return false;
  }
}

int remove_marks(Metka* marks, int& count, const std::function<bool(const Metka&)>& matches) {
  const int n = std::clamp(count, 0, kMarkLimit);
  Metka* end = std::remove_if(marks, marks + n, matches);
  const int removed = int(marks + n - end);
  // The survivors have been moved to the front; entries from the new count on hold leftovers and
  // must not be read.
  count = n - removed;
  return removed;
}

// Selection 10 wide 100 with step 30 gives 10, 40, 70 and 100. Vertical marks go first, so at the
// limit the horizontal ones are cut.
void add_mark_grid(Metka* marks, int& count, int selx, int sely, int selw, int selh, int hstep, int vstep) {
  if (hstep >= 1)
    for (std::int64_t x = selx; x < std::int64_t{selx} + selw && count < kMarkLimit; x += hstep)
      marks[count++] = Metka{std::int32_t(x), 0, 2};
  if (vstep >= 1)
    for (std::int64_t y = sely; y < std::int64_t{sely} + selh && count < kMarkLimit; y += vstep)
      marks[count++] = Metka{0, std::int32_t(y), 1};
}

AnsiString area_row(int number, const Unit1::Area& a) {
  const std::int64_t x2 = std::int64_t{a.x} + a.w - 1, y2 = std::int64_t{a.y} + a.h - 1;
  return IntToStr(number) + ") " + IntToStr(a.x) + ":" + IntToStr(a.y) + "-" + AnsiString(x2) + ":" +
         AnsiString(y2) + " (" + IntToStr(a.w) + "x" + IntToStr(a.h) + ")";
}

}  // namespace canvas
