// src/imaging/unit3_globals.h: state of the palette window's unit that the main window prepares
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

}  // namespace Unit3
