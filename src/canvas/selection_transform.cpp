// TForm1: the selection transforms that work pixel by pixel: rotation with its twists, special
// paste, tile, and the multibuffer key.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/draw_support.h"
#include "canvas/form1.h"
#include "canvas/rotation.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

using namespace Unit1;

namespace {
using canvas::gr_text;

// A copy of b whose rectangle (cut to b) is filled with one raw pixel value.
TBitmap* copy_with_hole(const TBitmap* b, int x, int y, int w, int h, std::uint32_t value) {
  TBitmap* c = Lg::TBC();
  c->Assign(b);
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // The sum is taken in 64 bits so that a large x plus w cannot overflow before it is cut to the
  // width.
  const int x1 = int(std::min<std::int64_t>(std::int64_t(x) + w, c->Width));
  const int y1 = int(std::min<std::int64_t>(std::int64_t(y) + h, c->Height));
  // The inner max turns a rectangle lying wholly off one side into an empty fill instead of a
  // reversed range.
  for (int j = y0; j < y1; ++j) std::fill(c->row32(j) + x0, c->row32(j) + std::max(x0, x1), value);
  return c;
}
}  // namespace

// Works backwards: for each pixel of the output box it finds the source point that lands there, so
// the result has no gaps. Reads come from bm and bm256 and writes go to the work copies, which
// keeps already written pixels from being read as source.
void TForm1::RotateSelection(int ugl, int rottyp, int twityp) {
  if (!bm || (OldMode && !bm256)) return;
  const int w = SelW, h = SelH;
  if (w <= 0 || h <= 0) return;
  // ugl counts tenths of a degree: 900 gives pi / 2.
  const long double a = ugl * std::numbers::pi_v<long double> / 1800;
  const long double hw = w / 2.0L, hh = h / 2.0L;
  const long double rd = std::sqrt(hw * hw + hh * hh);
  const canvas::RotationBox box =
      canvas::rotation_box(w, h, a, twityp, SelX + hw, SelY + hh, bm->Width, bm->Height);
  TBitmap* work = copy_with_hole(bm, SelX, SelY, w, h, platform::pixel_of(GetPalCol(BC)));
  TBitmap* work256 =
      OldMode ? copy_with_hole(bm256, SelX, SelY, w, h, platform::pixel_of(TColor(BC & 255))) : nullptr;
  PrepareProgressBar(gr_text(221), 0, box.fh, 0);
  const long double left = SelX + hw - box.fw / 2.0L, top = SelY + hh - box.fh / 2.0L;
  for (int j = 0; j < box.fh; ++j) {
    // Offsets are measured at pixel centres: a box height of 4 gives -1.5, -0.5, 0.5 and 1.5.
    const long double dy = j + 0.5L - box.fh / 2.0L;
    const int yt = int(std::floor(top + j + 0.5L));
    for (int i = 0; i < box.fw; ++i) {
      const long double dx = i + 0.5L - box.fw / 2.0L;
      const long double p = std::sqrt(dx * dx + dy * dy);
      const long double phi = std::atan2(dy, dx);
      const canvas::TwistAngles t = canvas::twist_angles(twityp, a, p, w, h, rd);
      // Turning the offset back by the twist angles gives the source point. With both angles at 90
      // degrees, an output offset of (0, -2) reads from (-2, 0), so the left side moves to the
      // top.
      const long double xs = SelX + hw + p * std::cos(phi - t.ax);
      const long double ys = SelY + hh + p * std::sin(phi - t.ay);
      // Written as a negated test so that a NaN coordinate is skipped too. Skipped pixels keep
      // what copy_with_hole left there.
      if (!(xs >= SelX && xs < SelX + w && ys >= SelY && ys < SelY + h)) continue;
      const int xt = int(std::floor(left + i + 0.5L));
      if (!IsInBitmap(bm, xt, yt)) continue;
      const int sx = int(std::floor(xs)), sy = int(std::floor(ys));
      if (istc && GetPica(sx, sy) == TCV) continue;
      int colour = 0, index = 0;
      if (rottyp == 0) {
        colour = GetPixelz(bm, sx, sy);
        if (OldMode) index = GetPixelz(bm256, sx, sy) & 255;
      } else {
        // Subtracting a half moves from edge-based to centre-based coordinates: the middle of
        // pixel 10, at 10.5, becomes 10.0.
        colour = GetPixVal(bm, double(xs - 0.5L), double(ys - 0.5L), rottyp == 1);
        if (OldMode && rottyp == 1) index = gpvc;
        if (OldMode && rottyp == 2) {
          // The picture shows the snapped colour of the index it gets, so that the two planes
          // of an 8-bit picture never disagree.
          index = GetUniCol24(colour);
          colour = GetPalCol(index);
        }
      }
      SetPixelz(work, xt, yt, colour);
      if (OldMode) SetPixelz(work256, xt, yt, index);
    }
    SetProgressBar(j + 1);
  }
  ZeroBMpointers();
  oldtbi = nullptr;
  bm->adopt_pixels(*work);
  Lg::fo(work);
  if (OldMode) {
    bm256->adopt_pixels(*work256);
    Lg::fo(work256);
  }
  RepaintImg();
}
