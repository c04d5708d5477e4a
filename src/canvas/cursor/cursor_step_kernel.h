// src/canvas/cursor/cursor_step_kernel.h: the keyboard cursor's arithmetic: the step and turn of one engine
// tick, the value steppers, the captions of the cursor settings and the on-screen keypad's
// geometry. Pure: no forms, no globals.
#pragma once
#include "platform/base/ansistring.h"

namespace canvas {

constexpr int kFullTurn = 36000;   // headings are hundredths of a degree
constexpr int kQTurn = 1500;       // Q-mode turns in steps of 15 degrees
constexpr int kSpiralArc = 3000;   // the spiral changes the speed once per 30 degrees
// Headings of the isometric grid (the E key), ascending.
constexpr int kIsoHeadings[6] = {2657, 9000, 15343, 20657, 27000, 33343};

// Step of one tick, in tenths of a pixel, of an arrow held for `pushwait` ticks (1 the first):
// one small step of at most a pixel, eight ticks of pause, then `speed` per tick, or with
// speed-up a step growing by a tenth per tick up to 100. q_snap (Q held or Q-mode on) replaces
// the first step and the running step by q_step.
int cursor_step(int pushwait, int speed, bool speed_up, bool q_snap, int q_step);

// Bug mode: the heading after Left (dir -1) or Right (+1), before the wrap of wrap_turn, which
// can leave it below 0 or at 36000 or more. iso: E held. snap: the cursor goes to its pixel
// centre (a Q-mode turn).
struct Turn {
  int heading;
  bool snap;
};
Turn turn_heading(int heading, int dir, int pushwait, int rotation, bool iso, bool q_snap);
// Left adds a turn to a negative heading, Right takes one from 36000 or more.
int wrap_turn(int heading, int dir);

// Spiral: the speed after turning from h0 to h; it changes by `spiral` when the turn crossed
// a 30 degree boundary (divisions toward zero) and never falls below 1.
int spiral_speed(int speed, int spiral, int h0, int h);

// Value steppers: a minus step is 1 at 10 or less or when fine, else 10; a plus step is 1
// below 10 or when fine, else 10. The spiral always steps by 10, or 1 when fine.
int step_down(int v, bool fine);
int step_up(int v, bool fine);
int spiral_step(bool fine);

// A setting in tenths as shown: "a.b" with a = |v| div 10, b = |v| mod 10, "-" first when negative.
AnsiString tenths_text(int v);

// ---- the on-screen keypad

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

enum class KeypadAnchor { Top, Centre, Bottom };

struct KeypadFit {
  double k = 1;     // scale of the design
  Box frame;        // the frame's rectangle in the window
  int offset = 0;   // vertical shift of the anchor
};

// The frame of the keypad in a window of client size w by h whose canvas starts at
// scroll_left: it fills the height less 240 (or the fixed scale kforce when that fits; 0 fits
// automatically), at most half the free width, at the right edge.
KeypadFit fit_keypad(int w, int h, int scroll_left, const Box& design_frame, double kforce, KeypadAnchor anchor);
// A pad keeps its design distance to the frame's right and top edges, scaled.
Box place_pad(const KeypadFit& fit, const Box& design_frame, const Box& design_pad);
int pad_font_size(double k);   // 10 at the design scale, never below 5

}  // namespace canvas
