// src/ui/dialog_values.h: the arithmetic of the shared dialogs: Math menu previews and
// operands, field clamping, slider steps, the rotation angle and its label, grid moves.
// Pure code: no Qt, no forms, no UnitN globals.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/base/ansistring.h"

namespace ui {

// ---- number fields and the Math menu
// A spin field with both limits 0 has none; its values still cannot leave the 32-bit range.
// v clamped into min..max, or into the 32-bit range for an unlimited field.
int clamp_field(long long v, int min, int max);
// Preview i (0..17) of the Math menu on v: v/10 .. v/2, then v*2 .. v*10, division truncating
// toward zero; the result is exact (64-bit), not yet clamped.
long long math_preview(int v, int i);
// Typed operand: blanks around it allowed, "," read as "."; nothing else than a finite
// decimal number gives no value.
std::optional<double> parse_operand(const AnsiString& text);
// Operation 0 divide, 1 multiply, 2 add, 3 subtract of v by x, truncated toward zero; a result
// that is not a finite number gives 0. Saturates at the 64-bit range, so clamp_field follows.
long long math_apply(int v, int op, double x);

// ---- sliders (force slider, three-slider dialog)
// Arrow step of the force slider: a tenth of the range with Shift, 10 with Ctrl, else 1.
int force_step(int min, int max, bool shift, bool ctrl);
// Value a main-keyboard key gives: "0" min, "1".."9" min + floor((max - min) / 10 * d), the minus
// key max; clamped. No value for other keys.
std::optional<int> force_key_value(int min, int max, int vk);
// Value of a click at x on a bar w pixels wide: (x + 2) * (max - min) div w + min, clamped.
int bar_value(int x, int w, int min, int max);
// cur + delta clamped into min..max (the slider never leaves its range).
int slider_add(int cur, long long delta, int min, int max);

// ---- cycles
// v + d wrapped into 0..count-1 (rows, channel sources).
int cycle(int v, int d, int count);
// Tool picker cell after an arrow key (VK_LEFT..VK_DOWN) on a 5 by 3 grid, wrapping per row or
// column; other keys keep the item.
int picker_move(int item, int vk);

// ---- shadow offset
constexpr int kShadowLimit = 10000;
int shadow_add(int v, int delta);

// ---- rotation, in tenths of a degree
// One press of a lowering (dir -1) or raising (dir +1) button of size 10 or 100: Alt makes the
// step 1; Q snaps to the next multiple of 150 in that direction instead.
int rotate_step(int fang, int dir, int size, bool alt, bool q);
// The angle wrapped into 0..3599.
int wrap_angle(int fang);
// "-12.5° (347.5°)": the signed angle, then the wrapped one.
AnsiString rotation_label(int fang);

}  // namespace ui
