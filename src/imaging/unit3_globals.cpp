// src/imaging/unit3_globals.cpp: the one definition of each palette-window global.
#include "imaging/unit3_globals.h"

namespace Unit3 {

Rgb768 Palette{};
bool OldMode = false;
int FC = 0, BC = 0;
// 0xFFFFFF is white whichever end holds red, so this start value does not depend on the channel
// order.
int RFC = 0, RBC = 0xFFFFFF;
int RFC2 = 0, RBC2 = 0xFFFFFF;
bool FCsel = true;
std::array<bool, 256> wasus{};
int wasusc = 0;
bool senab = true;

std::array<std::int32_t, 256> SH{}, SHO{};
// 256 * 256 entries each, against 256 in the neighbouring tables.
std::array<std::int32_t, 65536> SS{}, SSO{};
std::array<std::int32_t, 256> SG{}, SGO{};
int rh = 0, gh = 0, bh = 0;
int fch = 0, bch = 0, fcs = 128, bcs = 128, fcm = 0, bcm = 0, specb = 0;

}  // namespace Unit3
