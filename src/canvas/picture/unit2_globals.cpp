// src/canvas/picture/unit2_globals.cpp: the one definition of each Unit2 global, with its start value.
#include "canvas/picture/unit2_globals.h"

namespace Unit2 {
bool saveprop = false;
double propk = 1.0;
AnsiString palres = "paluni256";
}  // namespace Unit2
