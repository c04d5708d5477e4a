// src/canvas/commands/marks_kernel.h: guide marks and stored areas as plain values: where a mark added at the
// cursor goes, which marks lie on the cursor's row or column, the mark grid, the areas' rows.
// No forms; every product of a size and a coordinate is taken in 64 bits.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/base/ansistring.h"

// The stored forms of marks and areas; the main window keeps its lists of them in Unit1.
namespace Unit1 {
struct Metka {               // a guide mark: a full-length line of the display
  std::int32_t x, y, kind;   // kind 1..6: which coordinate counts and how
};
struct Area {                // a stored selection rectangle
  std::int32_t x, y, w, h;
};
}  // namespace Unit1

namespace canvas {

using Unit1::Metka;

inline constexpr int kMarkLimit = 1000;
inline constexpr int kAreaLimit = 100;

// The mark of kind 1..6 added at the cursor (cx, cy) of a w by h picture: both coordinates are
// stored, the kind's formula applied to the one that counts; kinds 5 and 6 use the cursor itself
// with the divisor pka (no divisor, pka <= 0: 0).
Metka mark_at_cursor(int kind, long double cx, long double cy, int w, int h, int pka);

// A mark lies on the horizontal through row (kinds 1, 3, 5) or the vertical through column
// (kinds 2, 4, 6) of a picture h rows high or w columns wide.
bool mark_on_row(const Metka& m, int row, int h, int pka);
bool mark_on_column(const Metka& m, int column, int w, int pka);

// Removes every mark that matches, the rest keeping their order; the number removed.
int remove_marks(Metka* marks, int& count, const std::function<bool(const Metka&)>& matches);

// Vertical marks (kind 2, y 0) at selx, selx + hstep, ... below selx + selw, then horizontal
// marks (kind 1, x 0) at sely, sely + vstep, ... below sely + selh, stopping as soon as the list
// holds kMarkLimit marks. Steps below 1 add nothing in their direction.
void add_mark_grid(Metka* marks, int& count, int selx, int sely, int selw, int selh, int hstep, int vstep);

// Row of the areas menu for the area numbered from 1: "1) 10:20-109:69 (100x50)".
AnsiString area_row(int number, const Unit1::Area& a);

}  // namespace canvas
