// src/soundsrc/sound_path_kernel.h: the sound-source path as plain data: the points, the start
// samples, the source position at a sample offset, the point commands, the timing commands and
// the ".spa" path files. No window, no globals: the form reads its state once, calls these,
// writes back once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One path point: millimetres to the right (x) and to the front (y) of the listener, and the
// samples the source takes from it to the next point (the last point's time plays no part).
struct rebro {
  std::int32_t x = 0, y = 0, time = 0;
  bool operator==(const rebro&) const = default;
};

namespace soundpath {

// The path and what the window shows of it.
struct PathState {
  std::vector<rebro> path;
  int selected = 0;        // 0-based; 0 when the path is empty
  int cx = 0, cy = 0;      // cursor, mm
  int zm1 = 1, zm2 = 1;    // zm1 pixels show zm2 mm
  bool operator==(const PathState&) const = default;
};

// The start sample of every point's segment: running sums of the times before it. The sums
// are 64-bit, so long paths never wrap into negative starts.
std::vector<std::int64_t> start_samples(const std::vector<rebro>& path);

// The start samples with the running maximum beside them, for a binary search that finds the
// same segment as a scan from the first point (times may be negative, so starts may fall).
struct Timing {
  std::vector<std::int64_t> times;
  std::vector<std::int64_t> rising;   // rising[k] = max(times[0..k])
};
Timing make_timing(const std::vector<rebro>& path);

struct Position {
  double x = 0, y = 0;
};
// The source position at sample offset s (0 or more) on a non-empty path: the segment whose
// start is the last one not above s before the first start above it, interpolated linearly;
// past the timed movement (and on a one-point path) the last point. A zero-time segment is
// never interpolated. A negative offset gives the first point.
Position position_at(const std::vector<rebro>& path, const std::vector<std::int64_t>& times,
                     const std::vector<std::int64_t>& rising, std::int64_t s);
inline Position position_at(const std::vector<rebro>& path, const Timing& t, std::int64_t s) {
  return position_at(path, t.times, t.rising, s);
}

// ---- point commands (the selected index and the cursor follow the Parts' rules)
void add_point(PathState& st);        // at the cursor, time 0, becomes selected
void previous_point(PathState& st);   // wraps; the cursor jumps to the point
void next_point(PathState& st);
void new_path(PathState& st);
void delete_point(PathState& st);

// ---- timing commands; each needs what its caller checks (two points, a segment selected)
// Milliseconds to samples: Floor(v / 1000 * rate), held inside the 32-bit range.
std::int32_t ms_to_samples(std::int64_t ms, int rate);
// Samples to whole milliseconds: Floor(time / rate * 1000).
std::int64_t samples_to_ms(std::int64_t samples, int rate);
// sellen over the segments evenly, fractions carried, the last segment taking the rest.
void time_by_count(std::vector<rebro>& path, std::int32_t sellen);
// sellen over the segments in proportion to their lengths; coincident points (total length 0)
// fall back to the even share, since no proportion exists.
void time_by_length(std::vector<rebro>& path, std::int32_t sellen);
// The selected segment gets sellen minus the other segments' times (may be negative).
void give_unused_time(std::vector<rebro>& path, int selected, std::int32_t sellen);

// ---- ".spa" files: one decimal integer per line, CR LF
std::string write_spa(const PathState& st);

enum class SpaError { None, NotNumber, Truncated, BadZoom, BadCount, BadSelected };
struct SpaRead {
  SpaError error = SpaError::None;
  int line = 0;          // 1-based line of the fault (0 when none)
  PathState state;       // complete only when error is None
};
// Reads a file's bytes; any fault leaves state unusable and names the line.
SpaRead read_spa(std::string_view text);

}  // namespace soundpath
