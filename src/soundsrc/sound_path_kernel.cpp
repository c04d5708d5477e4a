// The sound-source path as plain data: start samples, positions, commands, ".spa" files.
#include "soundsrc/sound_path_kernel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace soundpath {

namespace {
// Computes where a moving source is at a given sample and edits the points and times that decide
// it, working on its arguments alone. A point's time belongs to the segment that leaves it, so n
// points have n - 1 timed segments. For playback, make_timing turns the times into start tables
// and position_at searches them for each offset; the tables must be rebuilt after an edit.
// Computed times are held in 32 bits by clamp32. write_spa and read_spa share one line order and
// have to change together.
std::int32_t clamp32(long double v) {
  // Written as a negated test so that NaN, which fails every comparison, also ends here instead of
  // reaching the cast.
  if (!(v > -2147483648.0L)) return std::numeric_limits<std::int32_t>::min();
  if (v > 2147483647.0L) return std::numeric_limits<std::int32_t>::max();
  return std::int32_t(v);
}

void jump_to_selected(PathState& st) {
  st.cx = st.path[std::size_t(st.selected)].x;
  st.cy = st.path[std::size_t(st.selected)].y;
}

// Shares fixed per segment, fractions carried; the last segment takes what is left.
template <class Share>
void distribute(std::vector<rebro>& path, std::int32_t sellen, Share share) {
  const std::size_t n = path.size();
  if (n < 2) return;
  double c = 0;
  std::int64_t sum = 0;
  // Stops short of the last segment, index n - 2. Example: 10 samples over 4 points give a share
  // of 3.33; the first segment gets 3 and carries 0.33, the second gets 3 from 3.67, and the last
  // takes 10 - 6 = 4.
  for (std::size_t k = 0; k + 2 < n; ++k) {
    const double v = share(k) + c;
    path[k].time = clamp32(std::floor(v));
    sum += path[k].time;
    c = v - std::trunc(v);
  }
  path[n - 2].time = clamp32((long double)sellen - sum);
}
}  // namespace

std::vector<std::int64_t> start_samples(const std::vector<rebro>& path) {
  std::vector<std::int64_t> t(path.size());
  for (std::size_t k = 1; k < path.size(); ++k) t[k] = t[k - 1] + path[k - 1].time;
  return t;
}

Timing make_timing(const std::vector<rebro>& path) {
  Timing r;
  r.times = start_samples(path);
  r.rising = r.times;
  // Times 100, -30, 50 give starts 0, 100, 70, 120 and running maxima 0, 100, 100, 120; the binary
  // search needs this sorted row.
  for (std::size_t k = 1; k < r.rising.size(); ++k) r.rising[k] = std::max(r.rising[k], r.rising[k - 1]);
  return r;
}

Position position_at(const std::vector<rebro>& path, const std::vector<std::int64_t>& times,
                     const std::vector<std::int64_t>& rising, std::int64_t s) {
  // Tables of another length were made for a different set of points and give 0, 0. A changed time
  // with the same number of points is not noticed here.
  if (path.empty() || times.size() != path.size() || rising.size() != path.size()) return {};
  const std::size_t last = path.size() - 1;
  // The first start above s is the first running maximum above s.
  const auto j = std::size_t(std::upper_bound(rising.begin(), rising.end(), s) - rising.begin());
  if (j == 0) return {double(path[0].x), double(path[0].y)};
  // With maxima 0, 100, 100, 120, offset 80 gives j = 1 and segment 0, offset 110 gives j = 3 and
  // segment 2, and offset 120 runs off the end to the last point.
  const std::size_t i = j >= rising.size() ? last : j - 1;
  if (i == last) return {double(path[last].x), double(path[last].y)};
  const rebro& p = path[i];
  const rebro& q = path[i + 1];
  // t is above 0 here: rising[i + 1] exceeds rising[i], so it equals times[i + 1], which is
  // therefore larger than times[i].
  const double t = p.time, at = double(s - times[i]);
  return {(double(q.x) - p.x) / t * at + p.x, (double(q.y) - p.y) / t * at + p.y};
}

void add_point(PathState& st) {
  // Goes to the end of the path, wherever the selection was.
  st.path.push_back({st.cx, st.cy, 0});
  st.selected = int(st.path.size()) - 1;
}

void previous_point(PathState& st) {
  if (st.path.empty()) return;
  st.selected = st.selected <= 0 ? int(st.path.size()) - 1 : st.selected - 1;
  jump_to_selected(st);
}

void next_point(PathState& st) {
  if (st.path.empty()) return;
  st.selected = st.selected >= int(st.path.size()) - 1 ? 0 : st.selected + 1;
  jump_to_selected(st);
}

void new_path(PathState& st) {
  st.path.clear();
  // Cursor and zoom stay, so the next add_point starts the new path at the old cursor.
  st.selected = 0;
}

void delete_point(PathState& st) {
  if (st.path.empty()) return;
  // The clamp keeps a selection outside the path from giving erase an invalid iterator.
  st.path.erase(st.path.begin() + std::clamp(st.selected, 0, int(st.path.size()) - 1));
  if (st.path.empty()) {
    st.selected = 0;
    return;
  }
  // The same index now names the point that followed; after deleting the last of 3 points, index 2
  // drops to 1.
  st.selected = std::min(st.selected, int(st.path.size()) - 1);
  jump_to_selected(st);
}

std::int32_t ms_to_samples(std::int64_t ms, int rate) {
  // 1 ms at 44100 is 44.1 and gives 44 samples; samples_to_ms turns those 44 back into 0 ms, so a
  // round trip can lose a millisecond.
  return clamp32(std::floor((long double)ms / 1000 * rate));
}

std::int64_t samples_to_ms(std::int64_t samples, int rate) {
  if (rate <= 0) return 0;
  return std::int64_t(std::floor((long double)samples / rate * 1000));
}

void time_by_count(std::vector<rebro>& path, std::int32_t sellen) {
  if (path.size() < 2) return;
  const double share = double(sellen) / double(path.size() - 1);
  distribute(path, sellen, [&](std::size_t) { return share; });
}

void time_by_length(std::vector<rebro>& path, std::int32_t sellen) {
  if (path.size() < 2) return;
  std::vector<double> len(path.size() - 1);
  double total = 0;
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    // Kilometres under the root keep the squares of far points small.
    const double dx = (double(path[k + 1].x) - path[k].x) / 1e6, dy = (double(path[k + 1].y) - path[k].y) / 1e6;
    len[k] = std::sqrt(dx * dx + dy * dy) * 1e6;
    total += len[k];
  }
  // Mended: coincident points have no proportion; they get the even share instead of 0 / 0.
  if (!(total > 0)) {
    time_by_count(path, sellen);
    return;
  }
  // Lengths 300 and 100 with sellen 1000 give 750 and 250.
  distribute(path, sellen, [&](std::size_t k) { return len[k] / total * sellen; });
}

void give_unused_time(std::vector<rebro>& path, int selected, std::int32_t sellen) {
  // The last point is refused as well, since no segment leaves it.
  if (selected < 0 || selected + 1 >= int(path.size())) return;
  std::int64_t others = 0;
  for (std::size_t k = 0; k + 1 < path.size(); ++k)
    if (int(k) != selected) others += path[k].time;
  path[std::size_t(selected)].time = clamp32((long double)sellen - others);
}

std::string write_spa(const PathState& st) {
  std::string out;
  auto line = [&](std::int64_t v) {
    out += std::to_string(v);
    out += "\r\n";
  };
  line(st.zm1);
  line(st.zm2);
  line(st.selected);
  line(st.cx);
  line(st.cy);
  line(std::int64_t(st.path.size()));
  for (const rebro& p : st.path) {
    line(p.x);
    line(p.y);
    line(p.time);
  }
  return out;
}

SpaRead read_spa(std::string_view text) {
  SpaRead r;
  std::size_t pos = 0;
  int no = 0;
  // Next line as a 32-bit integer; blanks around it are allowed, nothing else.
  auto next = [&](std::int32_t& v) -> SpaError {
    ++no;
    if (pos >= text.size()) return SpaError::Truncated;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view s = text.substr(pos, end - pos);
    pos = end + 1;
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole line must be used up: "12x" stops early and a number beyond 32 bits sets ec, and
    // both count as NotNumber.
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return SpaError::NotNumber;
    return SpaError::None;
  };
  auto fail = [&](SpaError e) {
    r.error = e;
    r.line = no;
    // Drops whatever was already read, so a half-filled path is not returned.
    r.state = PathState();
    return r;
  };
  std::int32_t zm1 = 0, zm2 = 0, sel = 0, cx = 0, cy = 0, n = 0;
  for (std::int32_t* v : {&zm1, &zm2, &sel, &cx, &cy, &n})
    if (const SpaError e = next(*v); e != SpaError::None) return fail(e);
  if (zm1 < 1) {
    // Six lines have been read by now, so the counter is set back to the line that holds the bad
    // value.
    no = 1;
    return fail(SpaError::BadZoom);
  }
  if (zm2 < 1) {
    no = 2;
    return fail(SpaError::BadZoom);
  }
  // Three lines per point, each at least "0\n": a count the rest cannot hold is refused
  // before anything is allocated.
  if (n < 0 || std::uint64_t(n) * 3 > (text.size() - std::min(pos, text.size()) + 1) / 2) return fail(SpaError::BadCount);
  if ((n == 0 && sel != 0) || (n > 0 && (sel < 0 || sel >= n))) {
    no = 3;
    return fail(SpaError::BadSelected);
  }
  r.state.zm1 = zm1;
  r.state.zm2 = zm2;
  r.state.selected = sel;
  r.state.cx = cx;
  r.state.cy = cy;
  r.state.path.resize(std::size_t(n));
  for (rebro& p : r.state.path)
    for (std::int32_t* v : {&p.x, &p.y, &p.time})
      if (const SpaError e = next(*v); e != SpaError::None) return fail(e);
  return r;
}

}  // namespace soundpath
