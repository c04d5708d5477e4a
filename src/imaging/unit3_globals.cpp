// src/imaging/unit3_globals.cpp: the one definition of each palette-window global.
#include "imaging/unit3_globals.h"

namespace Unit3 {

Rgb768 Palette{};
bool OldMode = false;
int FC = 0, BC = 0;
int RFC = 0, RBC = 0xFFFFFF;
int RFC2 = 0, RBC2 = 0xFFFFFF;
bool FCsel = true;
std::array<bool, 256> wasus{};
int wasusc = 0;
bool senab = true;

}  // namespace Unit3
