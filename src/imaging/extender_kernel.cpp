// The pixel-art enlargers over mode values.
#include "imaging/extender_kernel.h"

#include <algorithm>
#include <array>

namespace imaging {

namespace {

using effects::Mode;

// The pixel and its eight neighbours after the edge and background replacements.
struct Window {
  // window_at fills these by position, so the order of the fields must not change without changing
  // its initialiser.
  std::uint32_t c, n, s, w, e, nw, ne, sw, se;
  // Replaced neighbours count as equal. The top left pixel of a picture has five of them (n, w,
  // nw, ne, sw), so its count is at least 5 whatever the colours are.
  int equal_neighbours() const {
    int k = 0;
    for (std::uint32_t v : {n, s, w, e, nw, ne, sw, se}) k += v == c;
    return k;
  }
};

// Channels are held as int so that the sums in mix, third_sum and the item rules can pass 255
// before they are divided.
struct Rgb {
  int r, g, b;
};

// The item rules of one source pixel, writing cells of its block.
class Rules {
public:
  // Holds references to the mode and the output, so it must not outlive them. x0 and y0 are the
  // top left output cell of the block that belongs to one source pixel.
  Rules(const Mode& m, core::Image32& out, int x0, int y0) : m_(m), out_(out), x0_(x0), y0_(y0) {}

  Rgb ch(std::uint32_t v) const { return {m_.r(v), m_.g(v), m_.b(v)}; }
  std::uint32_t colour(int r, int g, int b) const { return m_.uni(r, g, b); }
  std::uint32_t black() const { return m_.uni(0, 0, 0); }
  // i is the column and j the row inside the block; nothing here checks them against the block's
  // side.
  void put(int i, int j, std::uint32_t v) { out_.at(x0_ + i, y0_ + j) = v; }
  void fill(int n, std::uint32_t v) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) put(i, j, v);
  }

  // The corner rule of Sharp and Supersharp: the corners of a block of side n.
  void corners(const Window& w, int n) {
    const int last = n - 1;
    // When both diagonal neighbours equal the pixel, a line runs through it and these two corners
    // stay as they are. They then keep what was there before, so the block must be filled first.
    // Otherwise a corner takes the colour of its two adjacent sides if those agree, and the
    // pixel's own colour if not.
    if (!(w.nw == w.c && w.se == w.c)) {
      put(0, 0, w.n == w.w ? w.n : w.c);
      put(last, last, w.s == w.e ? w.s : w.c);
    }
    if (!(w.sw == w.c && w.ne == w.c)) {
      put(last, 0, w.n == w.e ? w.n : w.c);
      put(0, last, w.s == w.w ? w.s : w.c);
    }
  }

private:
  const Mode& m_;
  core::Image32& out_;
  int x0_, y0_;
};

// Gives two thirds of the mean: mix(90, 150) is 480 / 6 = 80, and two full channels of 255 give
// 170.
int mix(int a, int b) { return (a + b) * 2 / 6; }   // a (+) b
int two_thirds(int a) { return a * 2 / 3; }
// Two thirds of the mean of three: 90, 120 and 150 give 720 / 9 = 80.
int third_sum(int a, int b, int c) { return (a + b + c) * 2 / 9; }

// Odd source columns use the two rows of the even pattern in swapped order, which staggers
// neighbouring blocks. In the mild form the swap also exchanges the north and south neighbours.
void hex_x2(Rules& o, const Window& w, bool mild, bool odd) {
  const Rgb c = o.ch(w.c), n = o.ch(w.n), s = o.ch(w.s), we = o.ch(w.w), e = o.ch(w.e);
  if (!mild) {
    const std::uint32_t red = o.colour(c.r, 0, 0), green = o.colour(0, c.g, 0), blue = o.colour(0, 0, c.b);
    o.put(0, 0, odd ? blue : red);
    o.put(1, 0, odd ? o.black() : green);
    o.put(0, 1, odd ? red : blue);
    o.put(1, 1, odd ? green : o.black());
    return;
  }
  if (!odd) {
    // The mild form keeps one channel at full strength in three of the four cells and fills the
    // others with dimmed or mixed values, so no cell is forced to black.
    o.put(0, 0, o.colour(c.r, two_thirds(c.g), mix(c.b, n.b)));
    o.put(1, 0, o.colour(two_thirds(c.r), c.g, two_thirds(e.b)));
    o.put(0, 1, o.colour(mix(c.r, s.r), two_thirds(we.g), c.b));
    o.put(1, 1, o.colour(two_thirds(e.r), mix(c.g, s.g), two_thirds(c.b)));
  } else {
    o.put(0, 0, o.colour(mix(c.r, n.r), two_thirds(we.g), c.b));
    o.put(1, 0, o.colour(two_thirds(e.r), mix(c.g, n.g), two_thirds(c.b)));
    o.put(0, 1, o.colour(c.r, two_thirds(c.g), mix(c.b, s.b)));
    o.put(1, 1, o.colour(two_thirds(c.r), c.g, two_thirds(e.b)));
  }
}

void hex_x3(Rules& o, const Window& w, bool mild, bool odd) {
  const Rgb c = o.ch(w.c), n = o.ch(w.n), s = o.ch(w.s), W = o.ch(w.w), e = o.ch(w.e), nw = o.ch(w.nw),
            sw = o.ch(w.sw);
  const int r = c.r, g = c.g, b = c.b;
  std::array<Rgb, 9> cells;   // rows top to bottom, three cells left to right
  if (!mild) {
    // The even and odd tables share the middle row and swap the top and bottom ones. W.g is the
    // green of the western neighbour, so a green patch continues across the block border.
    const std::array<Rgb, 9> even{Rgb{r, 0, 0}, {r, 0, 0}, {0, g, 0},  {r, W.g, 0}, {r, 0, b},
                                  {0, g, b},    {0, W.g, 0}, {0, 0, b}, {0, 0, b}};
    const std::array<Rgb, 9> odd_cells{Rgb{0, W.g, 0}, {0, 0, b}, {0, 0, b}, {r, W.g, 0}, {r, 0, b},
                                       {0, g, b},      {r, 0, 0}, {r, 0, 0}, {0, g, 0}};
    cells = odd ? odd_cells : even;
  } else if (!odd) {
    // The odd table below mirrors this one top to bottom, with n and s exchanged and nw and sw
    // exchanged. A change to one table needs the mirrored change in the other.
    cells = {Rgb{r, mix(nw.g, W.g), two_thirds(W.b)}, {r, two_thirds(g), mix(b, n.b)}, {two_thirds(r), g, mix(b, n.b)},
             {r, W.g, mix(b, W.b)},                   {r, mix(W.g, g), b},            {mix(r, e.r), g, b},
             {mix(r, s.r), W.g, two_thirds(b)},       {mix(r, s.r), two_thirds(W.g), b},
             {two_thirds(e.r), mix(g, s.g), b}};
  } else {
    cells = {Rgb{mix(r, n.r), W.g, two_thirds(b)}, {mix(r, n.r), two_thirds(W.g), b}, {two_thirds(e.r), mix(g, n.g), b},
             {r, W.g, mix(b, W.b)},                {r, mix(g, W.g), b},               {mix(r, e.r), g, b},
             {r, mix(W.g, sw.g), two_thirds(W.b)}, {r, two_thirds(g), mix(b, s.b)},   {two_thirds(r), g, mix(b, s.b)}};
  }
  // Turns the reading order into a cell: k = 5 is column 2, row 1.
  for (int k = 0; k < 9; ++k) o.put(k % 3, k / 3, o.colour(cells[k].r, cells[k].g, cells[k].b));
}

// The pixel's own colour takes the top row in even columns and the bottom row in odd ones; the
// other row is black, or in the mild form a dimmed blend.
void checkered(Rules& o, const Window& w, bool mild, bool odd) {
  const std::uint32_t top_or_bottom = w.c;
  if (!mild) {
    const std::uint32_t dark = o.black();
    o.put(0, 0, odd ? dark : top_or_bottom);
    o.put(1, 0, odd ? dark : top_or_bottom);
    o.put(0, 1, odd ? top_or_bottom : dark);
    o.put(1, 1, odd ? top_or_bottom : dark);
    return;
  }
  const Rgb c = o.ch(w.c);
  // Blends the pixel with the two neighbours nearest the cell, at two thirds of their mean, so the
  // blended row stays darker than a flat area around it.
  auto t = [&](std::uint32_t a, std::uint32_t b) {
    const Rgb x = o.ch(a), y = o.ch(b);
    return o.colour(third_sum(c.r, x.r, y.r), third_sum(c.g, x.g, y.g), third_sum(c.b, x.b, y.b));
  };
  if (!odd) {
    o.put(0, 0, w.c);
    o.put(1, 0, w.c);
    o.put(0, 1, t(w.s, w.w));
    o.put(1, 1, t(w.s, w.e));
  } else {
    o.put(0, 0, t(w.n, w.w));
    o.put(1, 0, t(w.n, w.e));
    o.put(0, 1, w.c);
    o.put(1, 1, w.c);
  }
}

// The window of pixel (x, y): a neighbour outside the picture is the pixel itself, and with the
// background colour on, only the neighbours still to come (below and to the right) of that
// colour count as the pixel too.
// The source as plain values, read once: writes to the output could otherwise alias its fields.
struct Source {
  // Borrowed from the source image, which must stay alive and unresized while windows are read.
  const std::uint32_t* px;
  int w, h;
  bool background;
  std::uint32_t bg;
};

inline Window window_at(const Source src, int x, int y) {
  // The signed wide type lets the row stride be negated for the row above and keeps y * sw from
  // being computed in int.
  const std::ptrdiff_t sw = src.w;
  const std::uint32_t* p = src.px + y * sw + x;
  // These flags guard the pointer reads below: a conditional evaluates only the chosen side, so
  // nothing outside the picture is read. In a picture of one pixel all nine values are c.
  const bool north = y > 0, south = y + 1 < src.h, west = x > 0, east = x + 1 < src.w;
  const std::uint32_t c = *p;
  Window w{c,
           north ? p[-sw] : c,
           south ? p[sw] : c,
           west ? p[-1] : c,
           east ? p[1] : c,
           north && west ? p[-sw - 1] : c,
           north && east ? p[-sw + 1] : c,
           south && west ? p[sw - 1] : c,
           south && east ? p[sw + 1] : c};
  if (src.background) {
    if (w.s == src.bg) w.s = c;
    if (w.se == src.bg) w.se = c;
    if (w.e == src.bg) w.e = c;
  }
  return w;
}

// Items 7 and 8 only copy values of the window, so they need neither channels nor colour
// mapping, and their cells go straight to the output rows: the hot path of the bench.
template <int N>
void advmame(const Source src, core::Image32& out, const core::ProgressFn& progress) {
  // The output row stride: o[ow] is the cell directly below o[0].
  const std::ptrdiff_t ow = out.width;
  std::uint32_t* const to = out.pixels.data();
  for (int x = 0; x < src.w; ++x) {
    for (int y = 0; y < src.h; ++y) {
      const Window w = window_at(src, x, y);
      const std::uint32_t c = w.c;
      // Source pixel (x, y) starts at output column N * x, row N * y. With N = 3, a source 10 wide
      // (ow = 30) and pixel (2, 1), this is 3 * (30 + 2) = 96, which is row 3, column 6.
      std::uint32_t* o = to + std::ptrdiff_t(N) * (y * ow + x);
      if (src.background && c == src.bg) {
        for (int j = 0; j < N; ++j)
          for (int i = 0; i < N; ++i) o[j * ow + i] = c;
        continue;
      }
      if constexpr (N == 2) {
        // A corner takes the colour of its two adjacent sides only when they match and each
        // differs from the side opposite the other. With all four sides alike the tests fail, so a
        // single dot on a flat ground survives.
        o[0] = w.n == w.w && w.w != w.s && w.n != w.e ? w.n : c;
        o[1] = w.n == w.e && w.n != w.w && w.e != w.s ? w.e : c;
        o[ow] = w.s == w.w && w.s != w.e && w.w != w.n ? w.w : c;
        o[ow + 1] = w.s == w.e && w.e != w.n && w.s != w.w ? w.s : c;
      } else {
        // The letters name the 3 by 3 window in reading order, with E as the pixel itself.
        const std::uint32_t A = w.nw, B = w.n, C = w.ne, D = w.w, E = c, F = w.e, G = w.sw, H = w.s, I = w.se;
        // Each flag says that the two sides at one corner match while the opposite sides differ,
        // the same test as in the N == 2 branch.
        const bool db = D == B && B != F && D != H;
        const bool bf = B == F && B != D && F != H;
        const bool dh = D == H && D != B && H != F;
        const bool hf = H == F && D != H && B != F;
        o[0] = db ? D : E;
        // A middle cell of an edge joins in if the rule of a corner at either end holds and the
        // pixel differs from the diagonal neighbour at the far end: for db, the top left corner,
        // that is C.
        o[1] = (db && E != C) || (bf && E != A) ? B : E;
        o[2] = bf ? F : E;
        o[ow] = (db && E != G) || (dh && E != A) ? D : E;
        o[ow + 1] = E;
        o[ow + 2] = (bf && E != I) || (hf && E != C) ? F : E;
        o[2 * ow] = dh ? D : E;
        o[2 * ow + 1] = (dh && E != I) || (hf && E != G) ? H : E;
        o[2 * ow + 2] = hf ? F : E;
      }
    }
    core::report(progress, x, src.w - 1);
  }
}

}  // namespace

// Must agree with the sizes Scanline computes, since it compares the result with the resized
// picture before writing it back.
int extender_scale(int item) {
  switch (item) {
    case 6: case 8: case 20: return 3;
    // Item 16 takes its block size from the clipboard instead. Without one, extend gets a side of
    // 0 and returns an empty picture.
    case 16: return 0;
    default: return 2;
  }
}

core::Image32 extend(const core::Image32& src, const effects::Mode& m, const ExtenderSpec& spec,
                     effects::Random& rnd, const core::ProgressFn& progress) {
  const int W = src.width, H = src.height, item = spec.item;
  const bool tiles = item == 16 && spec.clipboard;
  const int bw = tiles ? spec.clipboard->width : extender_scale(item);
  const int bh = tiles ? spec.clipboard->height : extender_scale(item);
  // Both sides are int products, so the caller must bound the size first, as Scanline does with
  // picture_size_fits. A 40 by 30 picture tiled with a 40 by 30 clipboard gives 1600 by 900.
  core::Image32 out{W * bw, H * bh, std::vector<std::uint32_t>(std::size_t(W) * bw * std::size_t(H) * bh), {}};
  const Source source{src.pixels.data(), W, H, spec.background, spec.bg};
  if (item == 7) {
    advmame<2>(source, out, progress);
    return out;
  }
  if (item == 8) {
    advmame<3>(source, out, progress);
    return out;
  }
  const bool mild = spec.type == 1;
  // Columns form the outer loop because progress is reported per column. It also fixes the order
  // in which item 15 draws its random numbers.
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      const Window w = window_at(source, x, y);
      const std::uint32_t c = w.c;
      Rules o(m, out, x * bw, y * bh);
      // Handled before the background test, so the background setting has no effect on tiling.
      if (item == 16) {
        for (int j = 0; j < bh; ++j)
          for (int i = 0; i < bw; ++i) o.put(i, j, c == spec.wfc ? spec.clipboard->at(i, j) : spec.wbc);
        continue;
      }
      // Background pixels become plain blocks before the item rules run, so those rules never see
      // one as their centre.
      if (spec.background && c == spec.bg) {
        o.fill(bw, c);
        continue;
      }
      const Rgb k = o.ch(c);
      switch (item) {
        case 0:
          o.put(0, 0, c);
          o.put(1, 0, c);
          if (mild) {
            const Rgb s = o.ch(w.s);
            const std::uint32_t v = o.colour(mix(k.r, s.r), mix(k.g, s.g), mix(k.b, s.b));
            o.put(0, 1, v);
            o.put(1, 1, v);
          } else {
            o.put(0, 1, o.black());
            o.put(1, 1, o.black());
          }
          break;
        case 1: {
          const Rgb e = o.ch(w.e), s = o.ch(w.s), se = o.ch(w.se);
          auto br = [](int c0, int e0, int s0, int se0) {
            // Averages the four pair means and the four values: c0 = s0 = 100 with e0 = se0 = 200
            // gives (600 + 600) / 8 = 150. Each halving truncates, so the result can fall slightly
            // below the true mean.
            return ((c0 + s0) / 2 + (c0 + e0) / 2 + (se0 + e0) / 2 + (se0 + s0) / 2 + c0 + s0 + se0 + e0) / 8;
          };
          o.put(0, 0, c);
          o.put(1, 0, o.colour((k.r + e.r) / 2, (k.g + e.g) / 2, (k.b + e.b) / 2));
          o.put(0, 1, o.colour((k.r + s.r) / 2, (k.g + s.g) / 2, (k.b + s.b) / 2));
          o.put(1, 1, o.colour(br(k.r, e.r, s.r, se.r), br(k.g, e.g, s.g, se.g), br(k.b, e.b, s.b, se.b)));
          break;
        }
        case 2: {
          const std::uint32_t side = o.colour(two_thirds(k.r), two_thirds(k.g), two_thirds(k.b));
          // Half as bright again, capped at 255: 100 becomes 150, and 200 becomes 255 instead of
          // 300.
          o.put(0, 0, o.colour(std::min(255, k.r * 3 / 2), std::min(255, k.g * 3 / 2), std::min(255, k.b * 3 / 2)));
          o.put(1, 0, side);
          o.put(0, 1, side);
          // Comes to about a quarter of the channel: 100 gives (100 + 100) / 8 = 25.
          o.put(1, 1, o.colour((2 * (k.r / 2) + k.r) / 8, (2 * (k.g / 2) + k.g) / 8, (2 * (k.b / 2) + k.b) / 8));
          break;
        }
        case 3:
          // The fill must come before corners, which leaves some cells unwritten.
          o.fill(2, c);
          // With four or more equal neighbours the block stays flat; item 6 needs five for that.
          if (w.equal_neighbours() < 4) o.corners(w, 2);
          break;
        case 6:
          o.fill(3, c);
          if (w.equal_neighbours() < 5) o.corners(w, 3);
          break;
        case 14:
          // Black goes down first, then the pixel over the top left cell; the reverse order would
          // erase it.
          o.fill(2, o.black());
          o.put(0, 0, c);
          break;
        case 15: {
          o.put(0, 0, c);
          // Each source pixel uses three draws in a fixed order, so adding or reordering one
          // changes the texture obtained from the same random sequence.
          o.put(0, 1, rnd.below(2) == 1 ? c : w.s);
          o.put(1, 0, rnd.below(2) == 1 ? c : w.e);
          const std::uint32_t pick[4] = {c, w.s, w.se, w.e};
          // The draw is used directly as an index, so the argument of below must match the length
          // of pick.
          o.put(1, 1, pick[rnd.below(4)]);
          break;
        }
        case 19: hex_x2(o, w, mild, x % 2 == 1); break;
        case 20: hex_x3(o, w, mild, x % 2 == 1); break;
        case 21: checkered(o, w, mild, x % 2 == 1); break;
        default: o.fill(bw, c); break;   // item 4: plain copies
      }
    }
    core::report(progress, x, W - 1);
  }
  return out;
}

}  // namespace imaging
