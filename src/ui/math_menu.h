// src/ui/math_menu.h: the Math menu of a number field: divide, multiply, add or subtract a typed
// operand, or pick one of eighteen ready results, through the list menu. Shared by every window
// with two number fields (the number dialog, the new-picture dialog).
#pragma once
#include <cstdint>

#include "platform/base/ansistring.h"

class TSpinEdit;

namespace Unit1 {
extern std::int32_t lastmdsi, lastmdsp;   // list position of the Math menu at its last confirmed use
extern AnsiString lastmdval;              // operand typed last for divide, multiply, add, subtract
}

namespace ui {
// Opens the Math menu on field (only when it is shown and enabled) and writes the result back,
// within the field's limits, then focuses the field. Cancel anywhere leaves the value.
void math_menu(TSpinEdit* field);
}
