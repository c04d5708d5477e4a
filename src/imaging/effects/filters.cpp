// Neighbourhood and position kernels: blur and sharpness from running window sums, bevel, stone,
// gradient.
#include "imaging/effects/filters.h"

#include <algorithm>
#include <vector>

#include "core/pascal.h"

namespace imaging::effects {

namespace {

// Floor of a / b for b > 0.
constexpr int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
static_assert(floor_div(-1, 3) == -1 && floor_div(-3, 3) == -1 && floor_div(4, 3) == 1);

// Calls fn(i, j, sum, k) for every pixel in row order with the channel sums of the window
// pixels inside the plane and their count k (which may be 0 for a window that misses the pixel's
// own row or column). Window sums run along rows, then down a ring of row sums, so each pixel
// costs the same whatever the window's size. The plane is read only as far as row j + down when
// fn(., j, ...) runs: fn may overwrite row j in place.
template <class Fn>
void window_sums(const core::Image32& sel, const Mode& m, BlurWindow win, Fn&& fn) {
  const int W = sel.width, H = sel.height;
  if (W <= 0 || H <= 0) return;
  const int span = std::max(1, win.up + win.down + 1);
  std::vector<int> ring(std::size_t(span) * 3 * W, 0), acc(std::size_t(3) * W, 0);
  std::vector<int> prefix(std::size_t(3) * (W + 1), 0);
  std::vector<int> hcount(W);
  for (int i = 0; i < W; ++i) {
    const int lo = std::max(i - win.left, 0), hi = std::min(i + win.right, W - 1);
    hcount[i] = std::max(0, hi - lo + 1);
  }
  // Horizontal window sums of row r into slot.
  auto row_sums = [&](int r, int* slot) {
    int s[3] = {0, 0, 0};
    for (int i = 0; i < W; ++i) {
      const std::uint32_t v = sel.at(i, r);
      s[0] += m.r(v), s[1] += m.g(v), s[2] += m.b(v);
      prefix[3 * (i + 1)] = s[0], prefix[3 * (i + 1) + 1] = s[1], prefix[3 * (i + 1) + 2] = s[2];
    }
    for (int i = 0; i < W; ++i) {
      const int lo = std::max(i - win.left, 0), hi = std::min(i + win.right, W - 1);
      for (int c = 0; c < 3; ++c)
        slot[3 * i + c] = hi >= lo ? prefix[3 * (hi + 1) + c] - prefix[3 * lo + c] : 0;
    }
  };
  auto slot_of = [&](int r) { return ring.data() + std::size_t(((r % span) + span) % span) * 3 * W; };
  // Rows enter the window at j + down and leave after j - up.
  int entered = -1;
  auto enter_until = [&](int last) {
    for (int r = std::max(entered + 1, 0); r <= std::min(last, H - 1); ++r) {
      int* slot = slot_of(r);
      row_sums(r, slot);
      for (std::size_t x = 0; x < acc.size(); ++x) acc[x] += slot[x];
      entered = r;
    }
    entered = std::max(entered, std::min(last, H - 1));
  };
  int sum[3];
  for (int j = 0; j < H; ++j) {
    const int top = j - win.up, bottom = j + win.down;
    // The row that left the window: top - 1 (when it had entered).
    if (top - 1 >= 0 && top - 1 <= entered) {
      const int* slot = slot_of(top - 1);
      for (std::size_t x = 0; x < acc.size(); ++x) acc[x] -= slot[x];
    }
    enter_until(bottom);
    const int vcount = std::max(0, std::min(bottom, H - 1) - std::max(top, 0) + 1);
    for (int i = 0; i < W; ++i) {
      sum[0] = acc[3 * i], sum[1] = acc[3 * i + 1], sum[2] = acc[3 * i + 2];
      fn(i, j, sum, hcount[i] * vcount);
    }
  }
}

// Writes new colours: in 24-bit mode at once (row order, no random draws); in 8-bit mode after
// the whole plane is computed, column by column as the program maps colours (Super draws).
class ColourSink {
public:
  ColourSink(core::Image32& sel, const Mode& m, const core::ProgressFn& progress)
      : m_sel(sel), m_mode(m), m_progress(progress) {
    if (m.eight_bit()) m_held.assign(sel.pixels.size(), 0);
  }
  void put(int i, int j, int r, int g, int b) {
    if (m_mode.eight_bit()) {
      m_held[std::size_t(j) * m_sel.width + i] = core::rgb(r, g, b);
      return;
    }
    m_sel.at(i, j) = core::rgb(r, g, b);
    // Colours are final at once here: the strip follows the rows over its range of columns, so
    // the window repaints during the sweep of a large picture, not only after it.
    if (i == m_sel.width - 1) core::report(m_progress, std::int64_t(i) * (j + 1) / m_sel.height, i);
  }
  void finish() {
    if (!m_mode.eight_bit()) {
      if (m_sel.width > 0) core::report(m_progress, m_sel.width - 1, m_sel.width - 1);
      return;
    }
    for_each_pixel(m_sel, m_mode, m_progress, [&](std::uint32_t& v, int i, int j) {
      const std::uint32_t c = m_held[std::size_t(j) * m_sel.width + i];
      v = m_mode.uni(core::red_of(c), core::green_of(c), core::blue_of(c));
    });
  }

private:
  core::Image32& m_sel;
  const Mode& m_mode;
  const core::ProgressFn& m_progress;
  std::vector<std::uint32_t> m_held;
};

}  // namespace

BlurWindow blur_window(int diameter, int shift, int direction) {
  if (diameter < 2) return {0, 0, 0, 0};   // the pixel itself
  if (shift != -1) shift = 0;
  const int a = diameter / 2;
  const int left = a + shift, right = diameter - a - 1 - shift;
  BlurWindow w{left, right, left, right};
  if (direction == 1) w.up = w.down = 0;
  if (direction == 2) w.left = w.right = 0;
  return w;
}

void blur(core::Image32& sel, const Mode& m, int diameter, int force, int shift, int direction,
          const core::ProgressFn& progress) {
  force = std::clamp(force, 0, 100);
  ColourSink out(sel, m, progress);
  window_sums(sel, m, blur_window(diameter, shift, direction), [&](int i, int j, const int* sum, int k) {
    const std::uint32_t v = sel.at(i, j);
    const int own[3] = {m.r(v), m.g(v), m.b(v)};
    int c[3];
    for (int n = 0; n < 3; ++n) {
      // floor((force * sum / k + own * (100 - force)) / 100) exactly, in integers: the sum's
      // floating-point form of the same value never lies close enough to an integer to round
      // across it.
      c[n] = k == 0 ? own[n] : inten((force * sum[n] + own[n] * (100 - force) * k) / (100 * k));
    }
    out.put(i, j, c[0], c[1], c[2]);
  });
  out.finish();
}

void sharpen(core::Image32& sel, const Mode& m, int radius, int amount, const core::ProgressFn& progress) {
  radius = std::max(radius, 0);
  ColourSink out(sel, m, progress);
  window_sums(sel, m, BlurWindow{radius, radius, radius, radius}, [&](int i, int j, const int* sum, int k) {
    const std::uint32_t v = sel.at(i, j);
    const int own[3] = {m.r(v), m.g(v), m.b(v)};
    int c[3];
    for (int n = 0; n < 3; ++n) {
      const int mean = sum[n] / k;
      c[n] = inten(int(core::Round(own[n] - amount * (long double)(mean - own[n]) / 100)));
    }
    out.put(i, j, c[0], c[1], c[2]);
  });
  out.finish();
}

void bevel(core::Image32& sel, const Mode& m, int shape, int rad, const core::ProgressFn& progress) {
  const int W = sel.width, H = sel.height;
  if (rad <= 0 || W <= 0 || H <= 0) return;
  const int light = shape == 0 ? 255 : 0, dark = 255 - light;
  auto blend = [&](int x, int y, int d, int t) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    const Rgb c = channels(m, sel.at(x, y));
    auto ch = [&](int v) { return inten(((rad - (d + 1)) * t + v * (d + 1)) / rad); };
    sel.at(x, y) = m.uni(ch(c.r), ch(c.g), ch(c.b));
  };
  const int total = W + H - 2;
  for (int i = 0; i < W; ++i) {
    for (int d = 0; d < rad && d <= i && i < W - 1 - d; ++d) {
      blend(i, d, d, light);
      blend(i, H - 1 - d, d, dark);
    }
    core::report(progress, i, total);
  }
  for (int i = 0; i < H; ++i) {
    for (int d = 0; d < rad && d < i && i <= H - 1 - d; ++d) {
      blend(d, i, d, light);
      blend(W - 1 - d, i, d, dark);
    }
    core::report(progress, W - 1 + i, total);
  }
}

void stone(core::Image32& sel, const Mode& m, int ofx, int ofy, const core::ProgressFn& progress) {
  const int W = sel.width, H = sel.height;
  core::Image32 work{W, H, std::vector<std::uint32_t>(sel.pixels.size()), {}};
  for (int j = 0; j < H; ++j) {
    for (int i = 0; i < W; ++i) work.at(i, j) = m.uni(127, 127, 127);
    core::report(progress, j, H - 1);
  }
  for (int j = 0; j < H; ++j) {
    for (int i = 0; i < W; ++i) {
      const long long x = (long long)i + ofx, y = (long long)j + ofy;
      if (x < 0 || y < 0 || x >= W || y >= H) continue;
      const Rgb own = channels(m, sel.at(i, j)), nb = channels(m, sel.at(int(x), int(y)));
      work.at(i, j) = m.uni((255 + nb.r - own.r) / 2, (255 + nb.g - own.g) / 2, (255 + nb.b - own.b) / 2);
    }
    core::report(progress, j, H - 1);
  }
  for (int j = 0; j < H; ++j) {
    for (int i = 0; i < W; ++i) {
      const Rgb c = channels(m, work.at(i, j));
      const int g = (c.r + c.g + c.b) / 3;
      sel.at(i, j) = m.uni(g, g, g);
    }
    core::report(progress, j, H - 1);
  }
}

void gradient(core::Image32& sel, const Mode& m, const GradientSpec& spec, const Mask& mask, Random& rnd,
              const core::ProgressFn& progress) {
  const int W = sel.width, H = sel.height;
  const Rgb c1 = channels(m, spec.fc), c2 = channels(m, spec.bc);
  const int span = spec.top_to_bottom ? H - 1 : W - 1;
  // floor(c1 + t * (c2 - c1) / span) exactly; a one-pixel span gives the foreground colour.
  auto at = [span](int a, int b, int t) { return span == 0 ? a : a + floor_div(t * (b - a), span); };
  for (int j = 0; j < H; ++j) {
    for (int i = 0; i < W; ++i) {
      std::uint32_t& v = sel.at(i, j);
      if (!mask.passes(v)) continue;
      const int t = spec.top_to_bottom ? j : i;
      if (spec.flat) v = t < rnd.below(span + 1) ? spec.fc : spec.bc;
      else v = m.uni(inten(at(c1.r, c2.r, t)), inten(at(c1.g, c2.g, t)), inten(at(c1.b, c2.b, t)));
    }
    core::report(progress, j, H - 1);
  }
}

}  // namespace imaging::effects
