// src/canvas/unit1_globals.cpp: the one definition of each global of the main window's unit.
#include "canvas/unit1_globals.h"

namespace Unit1 {
std::int32_t unipalcc = 0;
}  // namespace Unit1
