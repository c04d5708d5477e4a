// src/canvas/unit1_globals.cpp: the one definition of each Unit1 global, made from the table of
// start values, and of the main window's one instance.
#include "canvas/form1.h"
#include "canvas/unit1_state.h"

namespace Unit1 {

TForm1* Form1 = nullptr;

#define UNIT1_DEFINE_VALUE(type, name, start) type name = start;
#define UNIT1_DEFINE_ARRAY(type, name, length) type name[length] = {};
#define UNIT1_DEFINE_BITMAP(name) TBitmap* name = nullptr;
UNIT1_STATE(UNIT1_DEFINE_VALUE, UNIT1_DEFINE_ARRAY, UNIT1_DEFINE_BITMAP)
#undef UNIT1_DEFINE_VALUE
#undef UNIT1_DEFINE_ARRAY
#undef UNIT1_DEFINE_BITMAP

}  // namespace Unit1
