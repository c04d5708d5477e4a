// src/ui/lg_helpers.h: shared helpers of Lg: the working bitmap, theme colours, on-screen pad
// flags, fitting and turning geometry. Light header: no Qt.
#pragma once
#include "platform/types.h"

class TBitmap;

namespace Lg {

// A new empty 32-bit working bitmap; the caller owns it.
TBitmap* TBC();
// Frees the bitmap in a (if any) and clears a; never lets an exception out.
void fo(TBitmap*& a);

// Theme colours, fixed for the whole run. A toggle panel's state is its colour.
inline constexpr TColor flagon = 0x0066DD99;    // toggle on
inline constexpr TColor flagoff = 0x006699DD;   // toggle off
inline constexpr TColor flagmin = 0x00F0CAA6;   // neutral pair colour while the depth-map switch is off
inline constexpr TColor yelon = 0x0066D5D5;     // chosen panel of an exclusive pair
inline constexpr TColor yeloff = 0x00666666;    // the other panel of such a pair
inline constexpr TColor formback = 0x00D8E9EC;  // window and drawn-control background
inline constexpr TColor formsel = 0x00B8C9EC;   // selection background
inline constexpr TColor bluon = 0x00DDDD66;     // second state of a two-mode panel

// On-screen pad flags: set while a pad button for that key is held down.
extern bool prespace;
extern bool preup;
extern bool predown;
extern bool preleft;
extern bool preright;

// A key is held: by an on-screen pad (Space and the arrows) or, failing that, on the keyboard.
bool IsPushed(int Key);

// Rectangle of an imw by imh image fitted into backw by backh at its aspect ratio, centred,
// shifted by addx, addy. A degenerate image gives an empty rectangle at the centre.
TRect GetDrawXY(int backw, int backh, int imw, int imh, int addx, int addy);

// Point (xt, yt) turned about (xm, ym) by ugol tenths of a degree, floored to whole pixels.
TPoint GetRotPoint(double xm, double ym, double xt, double yt, double ugol);

// Design-time toggle colour to theme colour: green, red, yellow, grey; anything else gives 0.
TColor DefToColor(TColor a);

}  // namespace Lg
