// Stroke, glow and shadow from squared distances instead of drawn discs.
#include "imaging/effects/outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace imaging::effects {

namespace {

constexpr int kNone = -1;

// Distances beyond any weight's reach need not be exact: they are held at the int maximum.
int saturated(long long v) { return v > 2147483647LL ? 2147483647 : int(v); }

// Lower envelope of the parabolas (x - q)^2 + f[q] over the finite f (one line of the
// two-pass squared distance transform); out[x] = min_q, or kNone when every f is kNone.
void envelope(const std::vector<int>& f, std::vector<int>& out, std::vector<int>& v,
              std::vector<double>& z) {
  const int n = int(f.size());
  int k = -1;
  for (int q = 0; q < n; ++q) {
    if (f[q] == kNone) continue;
    double s = 0;
    while (k >= 0) {
      const int p = v[k];
      s = (double(f[q]) + double(q) * q - double(f[p]) - double(p) * p) / (2.0 * (q - p));
      if (s > z[k]) break;
      --k;
    }
    ++k;
    v[k] = q;
    z[k] = k == 0 ? -1e300 : s;
  }
  if (k < 0) {
    std::fill(out.begin(), out.end(), kNone);
    return;
  }
  int j = 0;
  for (int x = 0; x < n; ++x) {
    while (j < k && z[j + 1] < x) ++j;
    const long long d = x - v[j];
    out[x] = saturated(d * d + f[v[j]]);
  }
}

// Open side: a side neighbour inside the selection that is not fc.
bool has_open_side(const core::Image32& sel, std::uint32_t fc, int x, int y) {
  const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& o : d) {
    const int nx = x + o[0], ny = y + o[1];
    if (nx >= 0 && ny >= 0 && nx < sel.width && ny < sel.height && sel.at(nx, ny) != fc) return true;
  }
  return false;
}

}  // namespace

std::vector<int> squared_distances(const std::vector<bool>& source, int width, int height) {
  std::vector<int> dist(std::size_t(width) * height, kNone);
  if (width <= 0 || height <= 0) return dist;
  // Columns: the squared distance to the nearest source above or below, walking whole rows so
  // that memory is read in order.
  std::vector<int> last(width, kNone);
  for (int y = 0; y < height; ++y) {
    int* d = dist.data() + std::size_t(y) * width;
    for (int x = 0; x < width; ++x) {
      if (source[std::size_t(y) * width + x]) last[x] = y;
      if (last[x] != kNone) d[x] = saturated(1LL * (y - last[x]) * (y - last[x]));
    }
  }
  std::fill(last.begin(), last.end(), kNone);
  for (int y = height - 1; y >= 0; --y) {
    int* d = dist.data() + std::size_t(y) * width;
    for (int x = 0; x < width; ++x) {
      if (source[std::size_t(y) * width + x]) last[x] = y;
      if (last[x] == kNone) continue;
      const int below = saturated(1LL * (last[x] - y) * (last[x] - y));
      if (d[x] == kNone || below < d[x]) d[x] = below;
    }
  }
  // Rows: the lower envelope of the column distances.
  std::vector<int> f(width), out(width);
  std::vector<int> v(width);
  std::vector<double> z(width);
  for (int y = 0; y < height; ++y) {
    std::copy_n(dist.begin() + std::ptrdiff_t(y) * width, width, f.begin());
    envelope(f, out, v, z);
    std::copy_n(out.begin(), width, dist.begin() + std::ptrdiff_t(y) * width);
  }
  return dist;
}

std::vector<bool> stroke_marks(const core::Image32& sel, std::uint32_t fc, int weight) {
  const int W = sel.width, H = sel.height;
  std::vector<bool> source(std::size_t(W) * H, false);
  const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (sel.at(x, y) != fc) continue;
      for (const auto& o : d) {
        const int nx = x + o[0], ny = y + o[1];
        if (nx >= 0 && ny >= 0 && nx < W && ny < H && sel.at(nx, ny) != fc) source[std::size_t(ny) * W + nx] = true;
      }
    }
  const long long reach = 1LL * std::max(weight, 1) * (std::max(weight, 1) - 1);
  const std::vector<int> dist = squared_distances(source, W, H);
  std::vector<bool> marks(dist.size());
  for (std::size_t k = 0; k < dist.size(); ++k) marks[k] = dist[k] != kNone && dist[k] <= reach;
  return marks;
}

void stroke(core::Image32& sel, std::uint32_t fc, std::uint32_t bc, int weight, const core::ProgressFn& progress) {
  const std::vector<bool> marks = stroke_marks(sel, fc, weight);
  for_each_pixel(sel, Mode(), progress, [&](std::uint32_t& v, int i, int j) {
    if (marks[std::size_t(j) * sel.width + i] && v != fc) v = bc;
  });
}

namespace {
// The smallest pass a (1 .. weight + 1) whose disc around a source covers each pixel, row-major;
// 0 where none does.
std::vector<int> glow_passes(const core::Image32& sel, std::uint32_t fc, int weight, bool shadow) {
  const int W = sel.width, H = sel.height;
  weight = std::max(weight, 0);
  std::vector<bool> source(std::size_t(W) * H, false);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (sel.at(x, y) == fc && (shadow || has_open_side(sel, fc, x, y))) source[std::size_t(y) * W + x] = true;
  std::vector<int> pass = squared_distances(source, W, H);
  const long long passes = weight + 1;
  for (int& p : pass) {
    const long long D = p;
    if (D == kNone) {
      p = 0;
      continue;
    }
    // The smallest pass a >= 1 whose disc reaches: a (a + 1) >= D.
    long long a = std::max(1LL, (long long)((std::sqrt(4.0 * double(D) + 1) - 1) / 2));
    while (a * (a + 1) < D) ++a;
    while (a > 1 && (a - 1) * a >= D) --a;
    p = a <= passes ? int(a) : 0;
  }
  return pass;
}

int glow_intensity(int pass, int weight) { return int(255 - 1LL * pass * 255 / (std::max(weight, 0) + 2)); }
}  // namespace

std::vector<int> glow_marks(const core::Image32& sel, std::uint32_t fc, int weight, bool shadow) {
  std::vector<int> marks = glow_passes(sel, fc, weight, shadow);
  for (int& m : marks) m = m > 0 ? glow_intensity(m, weight) : 0;
  return marks;
}

void glow(core::Image32& sel, const Mode& m, std::uint32_t fc, const GlowSpec& spec,
          const core::ProgressFn& progress, const PassFn& on_pass) {
  const int W = sel.width, H = sel.height;
  const int passes = std::max(spec.weight, 0) + 1;
  std::vector<int> marks = glow_passes(sel, fc, spec.weight, spec.shadow);
  // The pixels of each pass, column by column, so that a pass puts down just its own ring (each
  // pixel takes the mark of the smallest disc that covers it) and reports as it goes.
  std::vector<std::size_t> begin(std::size_t(passes) + 2, 0);
  for (int a : marks)
    if (a > 0) ++begin[std::size_t(a) + 1];
  for (std::size_t a = 1; a < begin.size(); ++a) begin[a] += begin[a - 1];
  const auto run_passes = [&](auto index_type) {
    using Index = decltype(index_type);
    std::vector<Index> ring(begin.back());
    {
      std::vector<std::size_t> next(begin.begin(), begin.end() - 1);
      for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
          const std::size_t k = std::size_t(y) * W + x;
          if (marks[k] > 0) ring[next[std::size_t(marks[k])]++] = Index(k);
        }
    }
    // The bar moves in up to 64 steps a pass: a heavy weight makes a thousand passes.
    const int step = std::max(1, W / 64);
    for (int pass = 1; pass <= passes; ++pass) {
      const int a = passes + 1 - pass;   // the widest disc first
      if (on_pass) on_pass(pass, passes);
      const int t = glow_intensity(a, spec.weight);
      std::size_t p = begin[std::size_t(a)];
      const std::size_t end = begin[std::size_t(a) + 1];
      for (int x = 0; x < W; ++x) {
        for (; p < end && int(ring[p] % Index(W)) == x; ++p) marks[ring[p]] = t;
        if (x % step == 0 || x == W - 1) core::report(progress, x, W - 1);
      }
    }
  };
  // Four bytes an entry wherever a pixel's index fits them: a photo's ring list stays small.
  if (marks.size() <= std::size_t(UINT32_MAX)) run_passes(std::uint32_t{});
  else run_passes(std::size_t{});
  const Rgb c = channels(m, spec.colour);
  for_each_pixel(sel, m, progress, [&](std::uint32_t& v, int x, int y) {
    const long long sx = (long long)x - spec.dx, sy = (long long)y - spec.dy;
    if (sx < 0 || sy < 0 || sx >= W || sy >= H || v == fc) return;
    const int t = marks[std::size_t(sy) * W + std::size_t(sx)];
    if (t < 1 || (spec.only_tc && v != spec.tc)) return;
    const Rgb p = channels(m, v);
    v = m.uni((p.r * (255 - t) + t * c.r) / 255, (p.g * (255 - t) + t * c.g) / 255, (p.b * (255 - t) + t * c.b) / 255);
  });
}

}  // namespace imaging::effects
