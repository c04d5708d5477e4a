// src/canvas/palette/unit3_globals.h: state of the palette window's unit that the main window prepares
// before the window shows and reads back after it closes. Each is declared here once.
#pragma once
#include <array>
#include <cstdint>

namespace Unit3 {

using Rgb768 = std::array<std::uint8_t, 768>;

extern Rgb768 Palette;       // the window's copy of the palette: red, green, blue per entry
extern bool OldMode;         // the window works on an 8-bit picture
extern int FC, BC;           // foreground and background as the window holds them (indexes)
extern int RFC, RBC;         // their colour integers
extern int RFC2, RBC2;       // the colour integers taken when the window was prepared
extern bool FCsel;           // a left click in the grid picks FC, a right click BC
extern std::array<bool, 256> wasus;   // entries used by the picture
extern int wasusc;           // how many of them
extern bool senab;           // spectrum and RGB tabs usable: 24-bit mode or a UNI palette

// Spectrum tables (rebuilt by Unit1::Recre2): plain colours and the same snapped to the UNI palette.
extern std::array<std::int32_t, 256> SH, SHO;        // hue ring
extern std::array<std::int32_t, 65536> SS, SSO;      // tone ramp of every hue: hue x 256 + tone
extern std::array<std::int32_t, 256> SG, SGO;        // grey ramp
extern int rh, gh, bh;       // output of DoColor
// Spectrum positions of FC and BC: hue, tone, from the grey bar; the active bar.
extern int fch, bch, fcs, bcs, fcm, bcm, specb;
extern int fcbw, bcbw;       // grey-bar positions of FC and BC (Recre2 leaves them)

// The grid page: range marking (-1 none, 1 started, 0 fixed) and its corners (column, row 0..15).
extern int SelStep;
extern int sx1, sy1, sx2, sy2;
extern Rgb768 PalCB;         // the palette clipboard: copied entries in row order
extern int PalCBW, PalCBH;   // its block size; either 0 means empty
extern int selpb;            // channel chosen on the RGB page: 0 red, 1 green, 2 blue
extern int krx;              // the page under the page marker
extern int pkey;             // the arrow key that drives the spectrum repeat timer

// Palette effects: the first visible row and cursor row each list menu had when last confirmed.
extern int lasteffsi, lasteffsp;     // the effects menu
extern int lastunipsi, lastunipsp;   // UNI size
extern int lastopsi, lastopsp;       // other palettes
extern int lastinjsi, lastinjsp;     // injection methods
extern int sortsi, sortsp;           // colour orders
extern int rotsi, rotsp;             // what moves with the colours in 8-bit mode
extern int lastrot;                  // the last rotation amount

}  // namespace Unit3
