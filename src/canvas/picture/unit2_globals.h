// src/canvas/picture/unit2_globals.h: state of the new-picture dialog's unit, declared once.
#pragma once
#include "platform/base/ansistring.h"

namespace Unit2 {
extern bool saveprop;      // keep proportions is on
extern double propk;       // height / width, taken when keep proportions was switched on
extern AnsiString palres;  // name of the built-in palette chosen in the dialog
}  // namespace Unit2
