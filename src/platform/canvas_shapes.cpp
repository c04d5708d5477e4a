// TCanvas rasteriser: lines, pen styles, wide strokes, boxes, ellipses, arcs, polygons, flood fill.
// Geometry runs in doubled coordinates (pixel x has its centre at 2x + 1) so that every inside
// test is an exact integer comparison: the same pixels on every run and every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"


namespace {

using i64 = long long;
using i128 = __int128;

// Pixel writes inside the clip rectangle, combined with the pen mode.
class Surface {
public:
  explicit Surface(TCanvas* c) : m_bmp(c->bitmap()), m_clip(c->ClipRect) {}

  const TRect& clip() const { return m_clip; }
  bool row_visible(int y) const { return y >= m_clip.Top && y < m_clip.Bottom; }

  void span(int y, int x0, int x1, std::uint32_t v, TPenMode mode) {
    if (!row_visible(y)) return;
    x0 = std::max(x0, m_clip.Left);
    x1 = std::min(x1, m_clip.Right - 1);
    if (x0 > x1 || mode == pmNop) return;
    std::uint32_t* row = m_bmp->row32(y);
    if (mode == pmCopy) {
      std::fill(row + x0, row + x1 + 1, v);
      return;
    }
    for (int x = x0; x <= x1; ++x) row[x] = combine(v, row[x], mode);
  }
  void dot(int x, int y, std::uint32_t v, TPenMode mode) { span(y, x, x, v, mode); }

private:
  static std::uint32_t combine(std::uint32_t p, std::uint32_t d, TPenMode mode) {
    std::uint32_t r = 0;
    switch (mode) {
      case pmBlack: r = 0; break;
      case pmWhite: r = ~0u; break;
      case pmNop: r = d; break;
      case pmNot: r = ~d; break;
      case pmCopy: r = p; break;
      case pmNotCopy: r = ~p; break;
      case pmMergePenNot: r = p | ~d; break;
      case pmMaskPenNot: r = p & ~d; break;
      case pmMergeNotPen: r = ~p | d; break;
      case pmMaskNotPen: r = ~p & d; break;
      case pmMerge: r = p | d; break;
      case pmNotMerge: r = ~(p | d); break;
      case pmMask: r = p & d; break;
      case pmNotMask: r = ~(p & d); break;
      case pmXor: r = p ^ d; break;
      case pmNotXor: r = ~(p ^ d); break;
    }
    return r & 0xFFFFFFu;
  }

  TBitmap* m_bmp;
  TRect m_clip;
};

// The exact span of a convex set on one row, from an estimate in doubled coordinates: the
// estimate is widened by a pixel and then trimmed and grown by the exact test.
template <class Inside>
bool exact_span(const Inside& inside, double lo2, double hi2, int& x0, int& x1) {
  if (!(lo2 <= hi2)) return false;
  i64 a = i64(std::floor((lo2 - 1) / 2)) - 1, b = i64(std::ceil((hi2 - 1) / 2)) + 1;
  while (a <= b && !inside(a)) ++a;
  while (b >= a && !inside(b)) --b;
  if (a > b) return false;
  while (inside(a - 1)) --a;
  while (inside(b + 1)) ++b;
  x0 = int(a);
  x1 = int(b);
  return true;
}

// A box with elliptic corners, in doubled coordinates: centre (cx, cy), half sizes (hx, hy) and
// corner semi-axes (rx, ry). rx = hx, ry = hy is an ellipse; rx = ry = 0 a rectangle.
struct RoundBox {
  i64 cx, cy, hx, hy, rx, ry;

  bool empty() const { return hx < 0 || hy < 0; }
  bool inside(i64 X, i64 Y) const {
    const i64 ax = std::llabs(X - cx), ay = std::llabs(Y - cy);
    if (empty() || ax > hx || ay > hy) return false;
    const i64 dx = std::max<i64>(0, ax - (hx - rx)), dy = std::max<i64>(0, ay - (hy - ry));
    if (dx == 0 || dy == 0) return true;
    return i128(dx) * dx * ry * ry + i128(dy) * dy * rx * rx <= i128(rx) * rx * ry * ry;
  }
  // Pixel span of row y; false when the row misses the box.
  bool row(int y, int& x0, int& x1) const {
    const i64 Y = 2 * i64(y) + 1, ay = std::llabs(Y - cy);
    if (empty() || ay > hy) return false;
    const i64 dy = std::max<i64>(0, ay - (hy - ry));
    double reach = double(hx);
    if (dy > 0) {
      const double t = 1.0 - double(dy) * double(dy) / (double(ry) * double(ry));
      reach = double(hx - rx) + double(rx) * std::sqrt(std::max(0.0, t));
    }
    return exact_span([&](i64 x) { return inside(2 * x + 1, Y); }, double(cx) - reach,
                      double(cx) + reach, x0, x1);
  }
  int top() const { return int((cy - hy - 1) / 2) - 1; }
  int bottom() const { return int((cy + hy - 1) / 2) + 1; }
};

// Pixels whose centre lies within w / 2 of the segment a-b (doubled coordinates; radius w).
struct Capsule {
  i64 ax, ay, bx, by, w;

  bool inside(i64 X, i64 Y) const {
    const i64 dx = bx - ax, dy = by - ay, px = X - ax, py = Y - ay;
    const i128 len2 = i128(dx) * dx + i128(dy) * dy;
    const i128 t = i128(px) * dx + i128(py) * dy;
    const i128 r2 = i128(w) * w;
    if (len2 == 0 || t <= 0) return i128(px) * px + i128(py) * py <= r2;
    if (t >= len2) {
      const i64 qx = X - bx, qy = Y - by;
      return i128(qx) * qx + i128(qy) * qy <= r2;
    }
    const i128 cross = i128(px) * dy - i128(py) * dx;
    return cross * cross <= r2 * len2;
  }
  bool row(int y, int& x0, int& x1) const {
    const double Y = 2.0 * y + 1, r = double(w);
    double lo = 1e300, hi = -1e300;
    auto disc = [&](double cx, double cy) {
      const double d = Y - cy;
      if (std::fabs(d) > r + 1) return;
      const double h = std::sqrt(std::max(0.0, r * r - d * d));
      lo = std::min(lo, cx - h);
      hi = std::max(hi, cx + h);
    };
    disc(double(ax), double(ay));
    disc(double(bx), double(by));
    const double dx = double(bx - ax), dy = double(by - ay), len = std::hypot(dx, dy);
    if (len > 0) {
      const double nx = -dy / len * r, ny = dx / len * r;
      const double px[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
      const double py[4] = {ay + ny, by + ny, by - ny, ay - ny};
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if ((py[i] - Y) * (py[j] - Y) > 0) continue;
        if (py[i] == py[j]) {
          lo = std::min({lo, px[i], px[j]});
          hi = std::max({hi, px[i], px[j]});
        } else {
          const double x = px[i] + (Y - py[i]) * (px[j] - px[i]) / (py[j] - py[i]);
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
    }
    return exact_span([&](i64 x) { return inside(2 * x + 1, i64(Y)); }, lo, hi, x0, x1);
  }
  int top() const { return int((std::min(ay, by) - w - 1) / 2) - 1; }
  int bottom() const { return int((std::max(ay, by) + w - 1) / 2) + 1; }
};

// Pen centre of pixel p in doubled coordinates: the pixel centre for odd widths, the pixel's
// bottom-right corner for even ones, so a dot of width w is w pixels across.
i64 pen_centre(int p, int w) { return 2 * i64(p) + (w % 2 ? 1 : 2); }

// Dash patterns of one-pixel pens, in pixels: on, off, on, off, ...
const std::vector<int>& pattern_of(TPenStyle s) {
  static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dash_dot{9, 6, 3, 6},
      dash_dot_dot{9, 3, 3, 3, 3, 3};
  switch (s) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dash_dot;
    case psDashDotDot: return dash_dot_dot;
    default: return solid;
  }
}

// Draws a sequence of one-pixel pen positions, walking the dash pattern along it.
class Stroke {
public:
  explicit Stroke(TCanvas* c) : m_surface(c) {
    const TPen* pen = c->Pen;
    m_pattern = &pattern_of(pen->Style);
    m_ink = platform::pixel_of_colour(pen->Color);
    m_gap = platform::pixel_of_colour(c->Brush->Color);
    m_gap_visible = c->Brush->Style != bsClear;
    m_mode = pen->Mode;
  }
  void put(int x, int y) {
    if (m_pattern->empty()) {
      m_surface.dot(x, y, m_ink, m_mode);
      return;
    }
    const bool on = m_index % 2 == 0;
    if (on) m_surface.dot(x, y, m_ink, m_mode);
    else if (m_gap_visible) m_surface.dot(x, y, m_gap, m_mode);
    advance(1);
  }
  // A one-pixel line from a to b through pixel centres, leaving out b. Only the steps that can
  // reach the clip rectangle are walked; the pattern still advances over the others, so a far
  // end point (a ray) costs nothing and dashes keep their places.
  void line(int x0, int y0, int x1, int y1) {
    const i64 dx = i64(x1) - x0, dy = i64(y1) - y0;
    const i64 n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) return;
    const TRect& clip = m_surface.clip();
    i64 lo = 0, hi = n - 1;
    narrow(x0, dx, n, clip.Left, clip.Right - 1, lo, hi);
    narrow(y0, dy, n, clip.Top, clip.Bottom - 1, lo, hi);
    if (lo > hi) {
      advance(n);
      return;
    }
    advance(lo);
    for (i64 i = lo; i <= hi; ++i) put(x0 + int(step(i, dx, n)), y0 + int(step(i, dy, n)));
    advance(n - 1 - hi);
  }

private:
  // Offset at step i of n along a run of d: nearest integer to i * d / n, halves away from the start.
  static i64 step(i64 i, i64 d, i64 n) {
    const i64 q = i64((2 * i128(i) * std::llabs(d) + n) / (2 * i128(n)));
    return d < 0 ? -q : q;
  }
  static i64 ceil_div(i128 a, i128 b) { return i64(a >= 0 ? (a + b - 1) / b : -((-a) / b)); }
  // Limits [lo, hi] to the steps whose coordinate start + step(i, d, n) lies in [first, last].
  static void narrow(i64 start, i64 d, i64 n, i64 first, i64 last, i64& lo, i64& hi) {
    if (d == 0) {
      if (start < first || start > last) hi = lo - 1;
      return;
    }
    // Offsets k along the run that land inside, then the steps giving them (step is monotonic).
    i64 k0 = d > 0 ? first - start : start - last, k1 = d > 0 ? last - start : start - first;
    k0 = std::max<i64>(k0, 0);
    k1 = std::min<i64>(k1, std::llabs(d));
    if (k0 > k1) {
      hi = lo - 1;
      return;
    }
    const i128 a = std::llabs(d), nn = n;
    lo = std::max(lo, ceil_div(2 * nn * k0 - nn, 2 * a));
    hi = std::min(hi, ceil_div(2 * nn * (k1 + 1) - nn, 2 * a) - 1);
  }
  void advance(i64 count) {
    if (m_pattern->empty() || count <= 0) return;
    i64 total = 0;
    for (const int len : *m_pattern) total += len;
    count %= total;
    while (count-- > 0) {
      if (++m_run == (*m_pattern)[std::size_t(m_index)]) {
        m_run = 0;
        m_index = int((std::size_t(m_index) + 1) % m_pattern->size());
      }
    }
  }

  Surface m_surface;
  const std::vector<int>* m_pattern;
  std::uint32_t m_ink = 0, m_gap = 0;
  bool m_gap_visible = false;
  TPenMode m_mode = pmCopy;
  int m_index = 0, m_run = 0;
};

bool pen_visible(const TCanvas* c) { return c->Pen->Style != psClear; }
int pen_width(const TCanvas* c) { return std::max(1, c->Pen->Width); }

void wide_segment(TCanvas* c, int x0, int y0, int x1, int y1) {
  Surface s(c);
  const int w = pen_width(c);
  const Capsule cap{pen_centre(x0, w), pen_centre(y0, w), pen_centre(x1, w), pen_centre(y1, w), w};
  const std::uint32_t v = platform::pixel_of_colour(c->Pen->Color);
  const int top = std::max(cap.top(), s.clip().Top), bottom = std::min(cap.bottom(), s.clip().Bottom - 1);
  for (int y = top; y <= bottom; ++y) {
    int a, b;
    if (cap.row(y, a, b)) s.span(y, a, b, v, c->Pen->Mode);
  }
}

// Outline pixels of a one-pixel pen around a convex area given by row spans: the pixels of each
// row that have no neighbour above or below, plus the row's two ends.
struct Span { int y, x0, x1; };
std::vector<TPoint> outline_of(const std::vector<Span>& rows) {
  std::vector<TPoint> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Span& r = rows[i];
    const Span* up = i > 0 && rows[i - 1].y == r.y - 1 ? &rows[i - 1] : nullptr;
    const Span* down = i + 1 < rows.size() && rows[i + 1].y == r.y + 1 ? &rows[i + 1] : nullptr;
    if (!up || !down) {
      for (int x = r.x0; x <= r.x1; ++x) out.push_back(Point(x, r.y));
      continue;
    }
    const int left_end = std::min(r.x1, std::max({r.x0, up->x0 - 1, down->x0 - 1}));
    const int right_start = std::max(left_end + 1, std::min({r.x1, up->x1 + 1, down->x1 + 1}));
    for (int x = r.x0; x <= left_end; ++x) out.push_back(Point(x, r.y));
    for (int x = right_start; x <= r.x1; ++x) out.push_back(Point(x, r.y));
  }
  return out;
}

// Direction of a pixel seen from a centre (doubled coordinates), with y turned upwards so that a
// growing angle runs counter-clockwise on screen.
struct Dir {
  i64 x, y;
};
Dir dir_of(i64 X, i64 Y, i64 cx, i64 cy) { return Dir{X - cx, cy - Y}; }
i128 cross(Dir a, Dir b) { return i128(a.x) * b.y - i128(a.y) * b.x; }
i128 dot(Dir a, Dir b) { return i128(a.x) * b.x + i128(a.y) * b.y; }
// True when the counter-clockwise turn from ref to a is smaller than from ref to b (exact).
bool turn_less(Dir ref, Dir a, Dir b) {
  auto half = [&](Dir v) {
    const i128 c = cross(ref, v);
    return (c > 0 || (c == 0 && dot(ref, v) >= 0)) ? 0 : 1;
  };
  const int ha = half(a), hb = half(b);
  if (ha != hb) return ha < hb;
  return cross(a, b) > 0;
}

// Orders outline pixels along the curve, counter-clockwise from the ray ref, so that a dash
// pattern walks around the shape.
void sort_along(std::vector<TPoint>& pts, i64 cx, i64 cy, Dir ref) {
  std::stable_sort(pts.begin(), pts.end(), [&](const TPoint& a, const TPoint& b) {
    return turn_less(ref, dir_of(2 * i64(a.x) + 1, 2 * i64(a.y) + 1, cx, cy),
                     dir_of(2 * i64(b.x) + 1, 2 * i64(b.y) + 1, cx, cy));
  });
}

struct Box {
  int l, t, r, b;
};
Box sorted(int x1, int y1, int x2, int y2) {
  return Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The filled area of a box shape; corner sizes cw, ch in pixels (the full box for an ellipse).
RoundBox area_of(const Box& b, i64 cw, i64 ch) {
  const i64 hx = b.r - b.l, hy = b.b - b.t;
  return RoundBox{i64(b.l) + b.r, i64(b.t) + b.b, hx, hy, std::min(cw, hx), std::min(ch, hy)};
}

// Row spans of an area between rows first and last.
std::vector<Span> spans_of(const RoundBox& area, int first, int last) {
  std::vector<Span> rows;
  if (area.empty()) return rows;
  for (int y = std::max(area.top(), first); y <= std::min(area.bottom(), last); ++y) {
    int a, b;
    if (area.row(y, a, b)) rows.push_back(Span{y, a, b});
  }
  return rows;
}

// Which outline pixels an arc keeps: all when no filter is given.
struct ArcFilter {
  bool active = false;
  i64 cx = 0, cy = 0;
  Dir start{1, 0}, end{1, 0};
  bool keeps(i64 X, i64 Y) const {
    if (!active) return true;
    const Dir d = dir_of(X, Y, cx, cy);
    return !turn_less(start, end, d);
  }
};

// Fills and outlines a box shape: ellipse (cw = width, ch = height), rectangle (0, 0) or round
// rectangle. fill_keep limits the brush (chords and pies); arc limits the outline.
// fill_keep == nullptr fills the whole area.
template <class Keep>
void box_shape(TCanvas* c, const Box& b, i64 cw, i64 ch, bool fill, const Keep* fill_keep,
               const ArcFilter& arc) {
  const RoundBox area = area_of(b, cw, ch);
  if (area.hx <= 0 || area.hy <= 0) return;
  Surface s(c);
  // A dashed outline walks the whole curve so that dashes keep their places under any clip;
  // otherwise only the rows in the clip (and one on each side, for the outline) are needed.
  const bool dashed = pen_visible(c) && pen_width(c) <= 1 && !pattern_of(c->Pen->Style).empty();
  const std::vector<Span> rows = dashed ? spans_of(area, INT32_MIN, INT32_MAX)
                                        : spans_of(area, s.clip().Top - 1, s.clip().Bottom);
  if (fill && c->Brush->Style != bsClear) {
    const std::uint32_t v = platform::pixel_of_colour(c->Brush->Color);
    for (const Span& r : rows) {
      if (!s.row_visible(r.y)) continue;
      if (!fill_keep) {
        s.span(r.y, r.x0, r.x1, v, c->Pen->Mode);
        continue;
      }
      int run = r.x0;
      for (int x = r.x0; x <= r.x1 + 1; ++x) {
        if (x <= r.x1 && (*fill_keep)(2 * i64(x) + 1, 2 * i64(r.y) + 1)) continue;
        if (x > run) s.span(r.y, run, x - 1, v, c->Pen->Mode);
        run = x + 1;
      }
    }
  }
  if (!pen_visible(c)) return;
  const int w = pen_width(c);
  if (w <= 1) {
    std::vector<TPoint> pts = outline_of(rows);
    std::vector<TPoint> kept;
    for (const TPoint& p : pts)
      if (arc.keeps(2 * i64(p.x) + 1, 2 * i64(p.y) + 1)) kept.push_back(p);
    Stroke stroke(c);
    if (!pattern_of(c->Pen->Style).empty())
      sort_along(kept, area.cx, area.cy, arc.active ? arc.start : Dir{1, 0});
    for (const TPoint& p : kept) stroke.put(p.x, p.y);
    return;
  }
  // Wide pens: the band between the centre line grown and shrunk by half the width.
  const i64 hx = area.hx - 1, hy = area.hy - 1;
  const i64 rx = std::max<i64>(0, area.rx - 1), ry = std::max<i64>(0, area.ry - 1);
  const bool round = rx > 0 && ry > 0;
  const RoundBox outer{area.cx, area.cy, hx + w, hy + w, round ? rx + w : w, round ? ry + w : w};
  const RoundBox inner{area.cx, area.cy, hx - w, hy - w, std::max<i64>(0, rx - w), std::max<i64>(0, ry - w)};
  const std::uint32_t v = platform::pixel_of_colour(c->Pen->Color);
  for (int y = std::max(outer.top(), s.clip().Top); y <= std::min(outer.bottom(), s.clip().Bottom - 1); ++y) {
    int a, b2, ia = 0, ib = -1;
    if (!outer.row(y, a, b2)) continue;
    const bool hole = inner.row(y, ia, ib);
    const i64 Y = 2 * i64(y) + 1;
    auto piece = [&](int x0, int x1) {
      if (!arc.active) {
        s.span(y, x0, x1, v, c->Pen->Mode);
        return;
      }
      for (int x = x0; x <= x1; ++x)
        if (arc.keeps(2 * i64(x) + 1, Y)) s.dot(x, y, v, c->Pen->Mode);
    };
    if (!hole) {
      piece(a, b2);
    } else {
      piece(a, ia - 1);
      piece(ib + 1, b2);
    }
  }
}

using AreaTest = bool (*)(i64, i64);

void box_shape(TCanvas* c, const Box& b, i64 cw, i64 ch) {
  box_shape<AreaTest>(c, b, cw, ch, true, nullptr, ArcFilter{});
}

// Point where the ray from the centre of the ellipse in box b towards (x, y) meets the ellipse
// through the outermost pixel centres, rounded to a pixel.
TPoint ellipse_point(const Box& b, int x, int y) {
  const double cx = (b.l + b.r) / 2.0, cy = (b.t + b.b) / 2.0;
  const double a = (b.r - b.l - 1) / 2.0, bb = (b.b - b.t - 1) / 2.0;
  double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  if (dx == 0 && dy == 0) dx = 1;
  if (a <= 0 || bb <= 0) return Point(int(std::floor(cx)), int(std::floor(cy)));
  const double k = 1.0 / std::sqrt(dx * dx / (a * a) + dy * dy / (bb * bb));
  return Point(int(std::floor(cx + dx * k)), int(std::floor(cy + dy * k)));
}

enum class ArcKind { Arc, Chord, Pie };

void arc_shape(TCanvas* c, ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const Box b = sorted(x1, y1, x2, y2);
  ArcFilter arc;
  arc.active = true;
  arc.cx = i64(b.l) + b.r;
  arc.cy = i64(b.t) + b.b;
  auto ray = [&](int x, int y) {
    Dir d = dir_of(2 * i64(x) + 1, 2 * i64(y) + 1, arc.cx, arc.cy);
    if (d.x == 0 && d.y == 0) d = Dir{1, 0};
    return d;
  };
  arc.start = ray(x3, y3);
  arc.end = ray(x4, y4);
  if (cross(arc.start, arc.end) == 0 && dot(arc.start, arc.end) > 0) arc.active = false;   // whole ellipse
  const i64 w = b.r - b.l, h = b.b - b.t;
  const TPoint p1 = ellipse_point(b, x3, y3), p2 = ellipse_point(b, x4, y4);
  if (kind == ArcKind::Arc) {
    box_shape<AreaTest>(c, b, w, h, false, nullptr, arc);
    return;
  }
  if (kind == ArcKind::Pie) {
    const auto in_sector = [&](i64 X, i64 Y) { return arc.keeps(X, Y); };
    box_shape(c, b, w, h, true, &in_sector, arc);
  } else {
    // The chord keeps the side of the line p1-p2 that holds the arc.
    const Dir chord{2 * i64(p2.x - p1.x), 2 * i64(p1.y - p2.y)};
    const auto in_segment = [&](i64 X, i64 Y) {
      if (!arc.active) return true;
      return cross(chord, dir_of(X, Y, 2 * i64(p1.x) + 1, 2 * i64(p1.y) + 1)) <= 0;
    };
    box_shape(c, b, w, h, true, &in_segment, arc);
  }
  if (!pen_visible(c)) return;
  const TPoint saved = c->PenPos;
  if (kind == ArcKind::Chord) {
    c->MoveTo(p1.x, p1.y);
    c->LineTo(p2.x, p2.y);
  } else {
    const int mx = int((arc.cx - 1) / 2), my = int((arc.cy - 1) / 2);
    c->MoveTo(p1.x, p1.y);
    c->LineTo(mx, my);
    c->LineTo(p2.x, p2.y);
  }
  c->PenPos = saved;
}

// Even-odd fill of a polygon whose corners are pixel centres: a pixel is in when its centre is
// inside, with the half-open rule on edges so that shared edges are painted once.
void fill_polygon(TCanvas* c, const TPoint* pts, int n) {
  if (n < 3 || c->Brush->Style == bsClear) return;
  Surface s(c);
  int top = pts[0].y, bottom = pts[0].y;
  for (int i = 1; i < n; ++i) {
    top = std::min(top, pts[i].y);
    bottom = std::max(bottom, pts[i].y);
  }
  top = std::max(top, s.clip().Top);
  bottom = std::min(bottom, s.clip().Bottom - 1);
  const std::uint32_t v = platform::pixel_of_colour(c->Brush->Color);
  std::vector<i64> xs;
  for (int y = top; y <= bottom; ++y) {
    xs.clear();
    for (int i = 0; i < n; ++i) {
      const TPoint a = pts[i], b = pts[(i + 1) % n];
      if (a.y == b.y) continue;
      const TPoint lo = a.y < b.y ? a : b, hi = a.y < b.y ? b : a;
      if (y < lo.y || y >= hi.y) continue;
      // First pixel at or right of the crossing: ceil(lo.x + (y - lo.y) * dx / dy).
      const i64 num = i64(lo.x) * (hi.y - lo.y) + i64(y - lo.y) * (hi.x - lo.x);
      const i64 den = hi.y - lo.y;
      xs.push_back(num >= 0 ? (num + den - 1) / den : -((-num) / den));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      if (xs[i + 1] > xs[i]) s.span(y, int(std::max<i64>(xs[i], INT32_MIN)), int(std::min<i64>(xs[i + 1] - 1, INT32_MAX)), v, c->Pen->Mode);
  }
}

}  // namespace

void TCanvas::MoveTo(int x, int y) { PenPos = Point(x, y); }

void TCanvas::LineTo(int x, int y) {
  const TPoint from = PenPos;
  PenPos = Point(x, y);
  if (!pen_visible(this)) return;
  if (pen_width(this) > 1) wide_segment(this, from.x, from.y, x, y);
  else Stroke(this).line(from.x, from.y, x, y);
  m_bitmap->changed();
}

void TCanvas::Polyline(const TPoint* points, int last_index) {
  const int n = last_index + 1;
  if (!points || n < 2 || !pen_visible(this)) return;
  if (pen_width(this) > 1) {
    for (int i = 0; i + 1 < n; ++i) wide_segment(this, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
  } else {
    Stroke stroke(this);
    for (int i = 0; i + 1 < n; ++i) stroke.line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
  }
  m_bitmap->changed();
}
void TCanvas::Polyline(std::initializer_list<TPoint> points) { Polyline(points.begin(), int(points.size()) - 1); }
void TCanvas::Polyline(const std::vector<TPoint>& points) { Polyline(points.data(), int(points.size()) - 1); }

void TCanvas::Polygon(const TPoint* points, int last_index) {
  const int n = last_index + 1;
  if (!points || n < 1) return;
  fill_polygon(this, points, n);
  if (pen_visible(this)) {
    std::vector<TPoint> ring(points, points + n);
    ring.push_back(points[0]);
    Polyline(ring);
  }
  m_bitmap->changed();
}
void TCanvas::Polygon(std::initializer_list<TPoint> points) { Polygon(points.begin(), int(points.size()) - 1); }
void TCanvas::Polygon(const std::vector<TPoint>& points) { Polygon(points.data(), int(points.size()) - 1); }

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  box_shape(this, sorted(x1, y1, x2, y2), 0, 0);
  m_bitmap->changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const Box b = sorted(x1, y1, x2, y2);
  box_shape(this, b, b.r - b.l, b.b - b.t);
  m_bitmap->changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  const Box b = sorted(x1, y1, x2, y2);
  const i64 cw = std::abs(x3), ch = std::abs(y3);
  box_shape(this, b, cw > 0 && ch > 0 ? cw : 0, cw > 0 && ch > 0 ? ch : 0);
  m_bitmap->changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  arc_shape(this, ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
  m_bitmap->changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  arc_shape(this, ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
  m_bitmap->changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  arc_shape(this, ArcKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
  m_bitmap->changed();
}

void TCanvas::FloodFill(int x, int y, TColor c, TFillStyle style) {
  const TRect clip = ClipRect;
  if (Brush->Style == bsClear || x < clip.Left || y < clip.Top || x >= clip.Right || y >= clip.Bottom) return;
  const std::uint32_t key = platform::pixel_of_colour(c), paint = platform::pixel_of_colour(Brush->Color);
  const int w = clip.Width();
  std::vector<std::uint8_t> seen(std::size_t(w) * std::size_t(clip.Height()), 0);
  auto fillable = [&](int px, int py) {
    if (seen[std::size_t(py - clip.Top) * std::size_t(w) + std::size_t(px - clip.Left)]) return false;
    const bool same = (m_bitmap->row32(py)[px] & 0xFFFFFFu) == key;
    return style == fsSurface ? same : !same;
  };
  if (!fillable(x, y)) return;
  // Scanline fill: each stack entry is a seed; its whole run is painted, and the rows above and
  // below are scanned for new runs.
  std::vector<TPoint> stack{Point(x, y)};
  while (!stack.empty()) {
    const TPoint p = stack.back();
    stack.pop_back();
    if (!fillable(p.x, p.y)) continue;
    int a = p.x, b = p.x;
    while (a - 1 >= clip.Left && fillable(a - 1, p.y)) --a;
    while (b + 1 < clip.Right && fillable(b + 1, p.y)) ++b;
    std::uint32_t* row = m_bitmap->row32(p.y);
    std::uint8_t* mark = &seen[std::size_t(p.y - clip.Top) * std::size_t(w)];
    for (int i = a; i <= b; ++i) {
      row[i] = paint;
      mark[i - clip.Left] = 1;
    }
    for (const int ny : {p.y - 1, p.y + 1}) {
      if (ny < clip.Top || ny >= clip.Bottom) continue;
      bool in_run = false;
      for (int i = a; i <= b; ++i) {
        const bool f = fillable(i, ny);
        if (f && !in_run) stack.push_back(Point(i, ny));
        in_run = f;
      }
    }
  }
  m_bitmap->changed();
}
