/*
 * Converts the random drawing settings to and from text and supplies the choices a run makes from
 * them. Reading and writing share one fixed order, flags first and then five numbers, so a change
 * to one must be matched in the other. The random source is passed in by the caller.
 */
#include "imaging/random_drawing_kernel.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace imaging {

namespace {
// A line as a decimal integer: spaces around it allowed, a sign allowed; false for anything else.
bool parse_line(std::string_view line, int& value) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
  // from_chars accepts a minus sign but no plus, so the plus is removed first.
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  if (line.empty()) return false;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  // The whole line has to be consumed: 12a fails, as does a number too large for int.
  return ec == std::errc() && end == line.data() + line.size();
}
}  // namespace

// Only the upper ends are limited; zero and negative counts pass unchanged.
void limit_rng_counts(RngSettings& s) {
  s.pmin = std::min(s.pmin, kRngMaxSegments);
  s.pmax = std::min(s.pmax, kRngMaxSegments);
  s.iter = std::min(s.iter, kRngMaxIterations);
}

int random_in_range(int lo, int hi, const std::function<int(int)>& random) {
  // Widening first keeps the subtraction from overflowing; 5 to 10 gives a span of 6.
  const long long span = static_cast<long long>(hi) - lo + 1;
  if (span <= 0) return lo;
  return int(lo + random(int(std::min<long long>(span, INT_MAX))));
}

std::string rng_file_text(const RngSettings& s) {
  std::string out;
  const auto line = [&out](int v) { out += std::to_string(v) + "\r\n"; };
  for (std::uint8_t f : s.flags) line(f);
  for (int v : {s.wmin, s.wmax, s.pmin, s.pmax, s.iter}) line(v);
  return out;
}

int read_rng_file(std::string_view text, RngSettings& s) {
  int* const numbers[5] = {&s.wmin, &s.wmax, &s.pmin, &s.pmax, &s.iter};
  int read = 0;
  while (read < kRngActionCount + 5 && !text.empty()) {
    const std::size_t lf = text.find('\n');
    int v = 0;
    if (!parse_line(text.substr(0, lf), v)) break;
    // A flag is a byte: it keeps the low eight bits of what the file says.
    if (read < kRngActionCount) s.flags[std::size_t(read)] = std::uint8_t(v);
    else *numbers[read - kRngActionCount] = v;
    ++read;
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  limit_rng_counts(s);
  return read;
}

std::vector<int> rng_actions(const RngSettings& s) {
  std::vector<int> list;
  for (int i = 0; i < kRngActionCount; ++i)
    if (s.flags[std::size_t(i)] == 1) list.push_back(kRngFirstAction + i);
  return list;
}

}  // namespace imaging
