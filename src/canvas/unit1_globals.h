// src/canvas/unit1_globals.h: globals of the main window's unit, each declared once here.
#pragma once
#include <cstdint>

namespace Unit1 {
extern std::int32_t unipalcc;   // UNI palette size 0..5: 256, 128, 64, 32, 16, 8 colours
}  // namespace Unit1
