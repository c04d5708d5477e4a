// src/canvas/palette/unit3_globals.cpp: the one definition of each palette-window global.
#include "canvas/palette/unit3_globals.h"

namespace Unit3 {

Rgb768 Palette{};
bool OldMode = false;
int FC = 0, BC = 0;
// Black on white until PreparePalette first fills them; RFC2 and RBC2 start with the same pair.
int RFC = 0, RBC = 0xFFFFFF;
int RFC2 = 0, RBC2 = 0xFFFFFF;
bool FCsel = true;
std::array<bool, 256> wasus{};
int wasusc = 0;
bool senab = true;

std::array<std::int32_t, 256> SH{}, SHO{};
// 256 hues of 256 tones each, all zero until the tables are built.
std::array<std::int32_t, 65536> SS{}, SSO{};
std::array<std::int32_t, 256> SG{}, SGO{};
int rh = 0, gh = 0, bh = 0;
int fch = 0, bch = 0, fcs = 128, bcs = 128, fcm = 0, bcm = 0, specb = 0;
int fcbw = 0, bcbw = 0;

// Starts at -1 because 0 already means a fixed range.
int SelStep = -1;
int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
Rgb768 PalCB{};
// The zero size marks the clipboard as empty, so PalCB's zeros are not taken for copied black.
int PalCBW = 0, PalCBH = 0;
int selpb = 0;
int krx = 0;
int pkey = 0;

int lasteffsi = 0, lasteffsp = 0;
int lastunipsi = 0, lastunipsp = 0;
int lastopsi = 0, lastopsp = 0;
int lastinjsi = 0, lastinjsp = 0;
int sortsi = 0, sortsp = 0;
int rotsi = 0, rotsp = 0;
int lastrot = 0;

}  // namespace Unit3
