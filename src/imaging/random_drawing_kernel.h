// src/imaging/random_drawing_kernel.h: the random drawing's settings and their .rng file: 20
// lines of one decimal integer each, CR LF: the 15 action flags (actions 4..18), the line weight
// range, the polyline segment range and the count of actions per run. Pure code.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace imaging {

inline constexpr int kRngFirstAction = 4;    // random foreground colour
inline constexpr int kRngLastAction = 18;    // random selection
inline constexpr int kRngActionCount = kRngLastAction - kRngFirstAction + 1;

struct RngSettings {
  std::array<std::uint8_t, kRngActionCount> flags{};   // 1: the action takes part in a run
  int wmin = 1, wmax = 10;     // line weight range (the dialog keeps it in 1..1000)
  int pmin = 2, pmax = 5;      // polyline segments (1..100)
  int iter = 10;               // actions per run (1..1000)
};

// The 20 lines of the file, each ended by CR LF.
std::string rng_file_text(const RngSettings& s);

// The counts a run loops over, held to the dialogs' maxima: a file's count of millions would
// keep a run (one action, one polyline) going for hours with no way to stop it.
inline constexpr int kRngMaxSegments = 100;
inline constexpr int kRngMaxIterations = 1000;
void limit_rng_counts(RngSettings& s);

// Reads the lines in file order into s; the first line that is missing or not a decimal number
// ends the reading and keeps what was read before. The values are taken as they are (a flag as
// its low byte, a weight of any size, no range put in order) but for limit_rng_counts. Returns
// how many values were read.
int read_rng_file(std::string_view text, RngSettings& s);

// random(n) gives 0..n-1 (0 for n below 1); this gives lo..hi, and lo when hi is below lo, with
// no overflow for any two ints.
int random_in_range(int lo, int hi, const std::function<int(int)>& random);

// The actions whose flag is 1, in the order 4..18.
std::vector<int> rng_actions(const RngSettings& s);

}  // namespace imaging
