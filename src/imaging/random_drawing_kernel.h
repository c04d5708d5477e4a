// src/imaging/random_drawing_kernel.h: the random drawing's settings and their .rng file: 20
// lines of one decimal integer each, CR LF: the 15 action flags (actions 4..18), the line weight
// range, the polyline segment range and the count of actions per run. Pure code.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace imaging {

inline constexpr int kRngFirstAction = 4;    // random foreground colour
inline constexpr int kRngLastAction = 18;    // random selection
inline constexpr int kRngActionCount = kRngLastAction - kRngFirstAction + 1;

struct RngSettings {
  std::array<std::uint8_t, kRngActionCount> flags{};   // 1: the action takes part in a run
  int wmin = 1, wmax = 10;     // line weight range, 1..1000
  int pmin = 2, pmax = 5;      // polyline segments, 1..100
  int iter = 10;               // actions per run, 1..1000
};

// The dialogs' limits: weights 1..1000, segments 1..100, each maximum at least its minimum,
// the count 1..1000, flags 0 or 1 (anything else counts as 1).
void clamp_rng(RngSettings& s);

// The 20 lines of the file, each ended by CR LF.
std::string rng_file_text(const RngSettings& s);

// Reads the lines in file order into s; the first line that is missing or not a decimal number
// ends the reading and keeps what was read before. The result is clamped (clamp_rng): a file's
// value outside the limits would otherwise hang the tools. Returns how many values were read.
int read_rng_file(std::string_view text, RngSettings& s);

// The actions whose flag is 1, in the order 4..18.
std::vector<int> rng_actions(const RngSettings& s);

}  // namespace imaging
