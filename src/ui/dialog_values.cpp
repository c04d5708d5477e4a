// src/ui/dialog_values.cpp: arithmetic of the shared dialogs.
#include "ui/dialog_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/keyboard.h"

#include "core/pascal.h"

namespace ui {

namespace {
// Holds the number rules of the shared dialogs as functions without state. math_preview and
// math_apply return 64-bit results, which clamp_field then brings into a field's limits. The
// slider values from a key or a click end in slider_add, which does the clamping for both.
// Rotation counts in tenths of a degree and keeps the signed angle, wrapping it only for the
// label.
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();

using core::floored_mod;
// Integer division truncates toward zero, so a quotient with a remainder and unlike signs is one
// too high: -1 by 150 must give -1, not 0. m must not be 0.
constexpr long long floored_div(long long a, long long m) {
  const long long q = a / m;
  return (a % m != 0 && (a < 0) != (m < 0)) ? q - 1 : q;
}
}  // namespace

int clamp_field(long long v, int min, int max) {
  // An unlimited field clamps at the 32-bit range instead of wrapping around it.
  if (min == 0 && max == 0) return int(std::clamp(v, kInt32Min, kInt32Max));
  // std::clamp needs ordered bounds; if max is below min, min serves as both.
  return int(std::clamp<long long>(v, min, std::max(min, max)));
}

long long math_preview(int v, int i) {
  if (i < 0 || i > 17) return v;
  // Divisors go from 10 at i = 0 to 2 at i = 8, factors from 2 at i = 9 to 10 at i = 17.
  if (i <= 8) return static_cast<long long>(v) / (10 - i);
  return static_cast<long long>(v) * (i - 7);
}

std::optional<double> parse_operand(const AnsiString& text) {
  std::string s = text.Trim().str();
  std::replace(s.begin(), s.end(), ',', '.');
  if (s.empty()) return std::nullopt;
  const char* first = s.data();
  if (*first == '+') ++first;   // a leading plus is an ordinary way to write a number
  double x = 0;
  const auto [end, ec] = std::from_chars(first, s.data() + s.size(), x, std::chars_format::general);
  // Parsing stops at the first unusable character, so the end is compared: "12abc" is refused.
  // "inf" and "nan" do parse, hence the finite test.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(x)) return std::nullopt;
  return x;
}

long long math_apply(int v, int op, double x) {
  const double a = v;
  double r = a;
  switch (op) {
    case 0: r = a / x; break;
    case 1: r = a * x; break;
    case 2: r = a + x; break;
    case 3: r = a - x; break;
    default: break;
  }
  // Catches division by zero, which gives an infinity, or NaN for 0 / 0.
  if (!std::isfinite(r)) return 0;
  r = std::trunc(r);
  // Saturate before converting: a double beyond the 64-bit range has no integer value.
  constexpr double kLimit = 9.2e18;
  return static_cast<long long>(std::clamp(r, -kLimit, kLimit));
}

int force_step(int min, int max, bool shift, bool ctrl) {
  // Shift wins over Ctrl. The subtraction is widened because the range of two ints can exceed an
  // int.
  if (shift) return int((static_cast<long long>(max) - min) / 10);
  return ctrl ? 10 : 1;
}

std::optional<int> force_key_value(int min, int max, int vk) {
  if (vk == '0') return min;
  if (vk == VK_OEM_MINUS) return max;
  if (vk < '1' || vk > '9') return std::nullopt;
  const double span = static_cast<double>(max) - min;
  // With limits 0 and 255, key "3" gives 25.5 * 3 = 76.5, so 76.
  const double v = min + std::floor(span / 10.0 * (vk - '0'));
  return slider_add(min, static_cast<long long>(v) - min, min, max);
}

int bar_value(int x, int w, int min, int max) {
  if (w <= 0) return slider_add(min, 0, min, max);
  // On a bar 100 wide with limits 0 and 255, x = 48 gives 50 * 255 / 100 = 127, and x = 98 already
  // reaches 255.
  const long long v = (static_cast<long long>(x) + 2) * (static_cast<long long>(max) - min) / w + min;
  return slider_add(0, v, min, max);
}

int slider_add(int cur, long long delta, int min, int max) {
  return int(std::clamp<long long>(cur + delta, min, std::max(min, max)));
}

int cycle(int v, int d, int count) { return count <= 0 ? 0 : floored_mod(v + d, count); }

int picker_move(int item, int vk) {
  // Item 7 is column 2 of row 1. Right from item 4 wraps to 0, and down from item 12 wraps to 2.
  int c = floored_mod(item, 15) % 5, r = floored_mod(item, 15) / 5;
  switch (vk) {
    case VK_LEFT: c = cycle(c, -1, 5); break;
    case VK_RIGHT: c = cycle(c, 1, 5); break;
    case VK_UP: r = cycle(r, -1, 3); break;
    case VK_DOWN: r = cycle(r, 1, 3); break;
    default: return item;
  }
  return r * 5 + c;
}

int shadow_add(int v, int delta) {
  return int(std::clamp<long long>(static_cast<long long>(v) + delta, -kShadowLimit, kShadowLimit));
}

int rotate_step(int fang, int dir, int size, bool alt, bool q) {
  constexpr long long kSnap = 150;
  long long a = fang;
  if (q) {
    // An angle already on a multiple moves a whole step: 450 goes down to 300 or up to 600, while
    // 400 goes up to 450.
    a = dir < 0 ? floored_div(a - 1, kSnap) * kSnap : (floored_div(a, kSnap) + 1) * kSnap;
  } else {
    a += static_cast<long long>(dir < 0 ? -1 : 1) * (alt ? 1 : size);
  }
  return int(std::clamp(a, kInt32Min, kInt32Max));
}

int wrap_angle(int fang) { return floored_mod(fang, 3600); }

AnsiString rotation_label(int fang) {
  const long long m = std::llabs(static_cast<long long>(fang));
  const int w = wrap_angle(fang);
  // The sign is written apart because -5 / 10 is 0 and would lose it: -5 reads "-0.5° (359.5°)".
  AnsiString s = fang < 0 ? "-" : "";
  s += IntToStr(m / 10) + "." + IntToStr(m % 10) + "°"_a + " (" + IntToStr(w / 10) + "." +
       IntToStr(w % 10) + "°)"_a;
  return s;
}

}  // namespace ui
