// src/core/pascal.h: the number rules the program's arithmetic is defined by, named for their rule.
#pragma once
#include <cfenv>
#include <cmath>
#include <cstdint>

namespace core {

// Round: half to even (the default floating-point rounding mode), as a 64-bit integer.
inline std::int64_t Round(long double x) { return std::llrint(x); }

// Trunc: toward zero.
inline std::int64_t Trunc(long double x) { return std::int64_t(x); }

// Floor: down.
inline std::int64_t Floor(long double x) { return std::int64_t(std::floor(x)); }

// div and mod truncate toward zero as C++ / and % do; this is the floored modulo for wrapping.
constexpr int floored_mod(int a, int m) {
  const int r = a % m;
  return r < 0 ? r + m : r;
}
static_assert(floored_mod(-1, 5) == 4 && floored_mod(7, 5) == 2 && floored_mod(-5, 5) == 0);

}  // namespace core
