// TForm1: crop to the selection, canvas size and raster size. Each works on the picture in
// 24-bit mode and on the index plane in 8-bit mode (re-rendering the picture afterwards); none
// saves undo, the callers do.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas/form1.h"
#include "canvas/shell/list_choice.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// The plane an operation reads and rebuilds: the index plane in 8-bit mode.
TBitmap* mode_plane() { return Unit1::OldMode ? Unit1::bm256 : Unit1::bm; }

// A temporary 32-bit copy of the w by h block of from at (x, y), pixels copied as they are.
TBitmap* block_copy(TBitmap* from, int x, int y, int w, int h) {
  TForm1::ZeroBMpointers();
  TBitmap* b = Lg::TBC();
  b->SetSize(w, h);
  for (int j = 0; j < h; ++j) std::memcpy(b->row32(j), from->row32(y + j) + x, 4 * std::size_t(w));
  return b;
}

// Draws src at the top-left corner of to; whatever lies beyond either size is left alone.
void draw_top_left(const TBitmap* src, TBitmap* to) {
  const int w = std::min<int>(src->Width, to->Width), h = std::min<int>(src->Height, to->Height);
  for (int j = 0; j < h; ++j) std::memcpy(to->row32(j), src->row32(j), 4 * std::size_t(w));
  TForm1::ZeroBMpointers();
}

void free_copy(TBitmap*& b) {
  Lg::fo(b);
  Unit1::oldtbi = nullptr;   // a later bitmap may get the same address
  TForm1::ZeroBMpointers();
}

// Walks the footprint [i*fx, (i+1)*fx) x [j*fy, (j+1)*fy) of a target pixel in pieces cut at
// whole source coordinates, column by column; each piece lies in one source pixel.
template <class Piece>
void walk_footprint(int i, int j, double fx, double fy, int sw, int sh, Piece piece) {
  const double x1 = (i + 1) * fx, y1 = (j + 1) * fy;
  for (double x = i * fx; x < x1 && x < sw;) {
    const double xe = std::min(std::trunc(x) + 1, x1);
    for (double y = j * fy; y < y1 && y < sh;) {
      const double ye = std::min(std::trunc(y) + 1, y1);
      piece(int(x), int(y), (xe - x) * (ye - y));
      y = ye;
    }
    x = xe;
  }
}

AnsiString gr(int id) { return ui::gr_text(id); }

}  // namespace

void TForm1::CreateCrop() {
  CheckSelBorders();
  const int sx = Unit1::SelX, sy = Unit1::SelY, sw = Unit1::SelW, sh = Unit1::SelH;
  if (!Unit1::bm || sw < 1 || sh < 1) return;
  TBitmap* copy = block_copy(mode_plane(), sx, sy, sw, sh);
  Unit1::nfwi = sw, Unit1::nfhi = sh;
  N2Click(Image9);
  CheckSelBorders();
  if (Unit1::bm->Width == sw && Unit1::bm->Height == sh) {
    draw_top_left(copy, mode_plane());
    if (Unit1::OldMode) RecreateandPaintBM();
  }
  free_copy(copy);
  ResetSelBorders();
}

void TForm1::resize_canvas(bool dialog) {
  if (!Unit1::bm) return;
  TBitmap* copy = block_copy(mode_plane(), 0, 0, Unit1::bm->Width, Unit1::bm->Height);
  Unit1::wasn2canc = false;
  N2Click(dialog ? Image10 : Image9);
  CheckSelBorders();
  if (!Unit1::wasn2canc) {
    draw_top_left(copy, mode_plane());
    if (Unit1::OldMode) RecreateandPaintBM();
  }
  free_copy(copy);
  ResetSelBorders();
}

void TForm1::CreateResizeCanvas() { resize_canvas(true); }

void TForm1::CreateResizeCanvasInt() {
  resize_canvas(false);
  RepaintImg();
}

void TForm1::CreateResizeRaster() {
  if (!Unit1::bm) return;
  TBitmap* copy = block_copy(mode_plane(), 0, 0, Unit1::bm->Width, Unit1::bm->Height);
  Unit1::wasn2canc = false;
  int first = 0, cursor = Unit1::resmet;
  const int chosen = canvas::choose_from_list(74, first, cursor);
  if (chosen >= 0 && chosen <= 2) Unit1::resmet = chosen;
  else Unit1::wasn2canc = true;
  if (Unit1::OldMode && Unit1::resmet == 2 && !IsUniPal()) {
    Unit1::MsgBoxStop(ui::ert_text(0), ui::ert_text(3));
    Unit1::wasn2canc = true;
  }
  if (!Unit1::wasn2canc) {
    N2Click(Image11);
    CheckSelBorders();
  }
  if (!Unit1::wasn2canc) resample(copy);
  free_copy(copy);
  ResetSelBorders();
}

void TForm1::CreateResizeRasterInt() {
  if (!Unit1::bm) return;
  TBitmap* copy = block_copy(mode_plane(), 0, 0, Unit1::bm->Width, Unit1::bm->Height);
  Unit1::wasn2canc = false;
  N2Click(Image9);
  CheckSelBorders();
  if (!Unit1::wasn2canc) resample(copy);
  free_copy(copy);
  ResetSelBorders();
}

void TForm1::resample(TBitmap* src) {
  const int sw = src->Width, sh = src->Height, tw = Unit1::bm->Width, th = Unit1::bm->Height;
  if (Unit1::resmet == 1) {
    ResizeRaster2(src);
  } else if (Unit1::resmet == 2) {
    ResizeRaster3(src);
  } else {
    PrepareProgressBar(gr(255), 0, tw - 1, 0);
    for (int i = 0; i < tw; ++i) {
      SetProgressBar(i);
      const int x = int(std::int64_t{i} * sw / tw);
      for (int j = 0; j < th; ++j) {
        const int v = GetPixelz(src, x, int(std::int64_t{j} * sh / th));
        SetPica(i, j, Unit1::OldMode ? v & 255 : v);
      }
    }
  }
  if (Unit1::OldMode) RecreateandPaintBM();
}

void TForm1::ResizeRaster2(TBitmap* src) {
  const int sw = src->Width, sh = src->Height, tw = Unit1::bm->Width, th = Unit1::bm->Height;
  const double fx = double(sw) / tw, fy = double(sh) / th;
  struct Sample { int value, r, g, b; };
  std::vector<Sample> samples;
  PrepareProgressBar(gr(255), 0, th - 1, 0);
  for (int j = 0; j < th; ++j) {
    SetProgressBar(j);
    for (int i = 0; i < tw; ++i) {
      samples.clear();
      double sr = 0, sg = 0, sb = 0;
      int lx = -1, ly = -1;
      Sample last{};
      walk_footprint(i, j, fx, fy, sw, sh, [&](int x, int y, double area) {
        if (x != lx || y != ly) {
          const int raw = GetPixelz(src, x, y);
          const int v = Unit1::OldMode ? raw & 255 : raw;
          last = {v, R(v), G(v), B(v)};
          lx = x, ly = y;
        }
        samples.push_back(last);
        sr += area * last.r, sg += area * last.g, sb += area * last.b;
      });
      if (samples.empty()) continue;
      const double a = fx * fy;
      const double ar = std::min(sr / a, 255.0), ag = std::min(sg / a, 255.0), ab = std::min(sb / a, 255.0);
      const Sample* best = &samples[0];
      double best_d = -1;
      for (const Sample& s : samples) {
        const double d = std::sqrt((s.r - ar) * (s.r - ar) + (s.g - ag) * (s.g - ag) + (s.b - ab) * (s.b - ab));
        if (best_d < 0 || d < best_d) best = &s, best_d = d;
      }
      SetPica(i, j, best->value);
    }
  }
}

void TForm1::ResizeRaster3(TBitmap* src) {
  int sw = src->Width, sh = src->Height;
  const int tw = Unit1::bm->Width, th = Unit1::bm->Height;
  // 1. A colour working copy.
  TBitmap* work = Lg::TBC();
  work->SetSize(sw, sh);
  if (Unit1::OldMode) {
    PrepareProgressBar(gr(96), 0, sh - 1, 0);
    for (int y = 0; y < sh; ++y) {
      SetProgressBar(y);
      for (int x = 0; x < sw; ++x) SetPixelz(work, x, y, GetPalCol(GetPixelz(src, x, y) & 255));
    }
  } else {
    draw_top_left(src, work);
  }
  // 2. Enlarge by bilinear sampling where the target is larger.
  const auto enlarge = [&](int nw, int nh) {
    TBitmap* big = Lg::TBC();
    big->SetSize(nw, nh);
    PrepareProgressBar(gr(255), 0, nh - 1, 0);
    for (int j = 0; j < nh; ++j) {
      SetProgressBar(j);
      const double y = nh == sh ? j : double(std::int64_t{j} * sh) / th;
      for (int i = 0; i < nw; ++i) {
        const double x = nw == sw ? i : double(std::int64_t{i} * sw) / tw;
        SetPixelz(big, i, j, GetPixVal(work, x, y, false));
      }
    }
    free_copy(work);
    work = big;
    sw = nw, sh = nh;
  };
  if (tw > sw && th > sh) enlarge(tw, th);
  else if (tw > sw) enlarge(tw, sh);
  else if (th > sh) enlarge(sw, th);
  // 3. Already at the target size: take it (snapped to the UNI palette in 8-bit mode).
  if (sw == tw && sh == th) {
    if (Unit1::OldMode) {
      PrepareProgressBar(gr(92), 0, th - 1, 0);
      for (int y = 0; y < th; ++y) {
        SetProgressBar(y);
        for (int x = 0; x < tw; ++x) SetPica(x, y, GetUniCol24(GetPixelz(work, x, y)));
      }
    } else {
      draw_top_left(work, Unit1::bm);
    }
    free_copy(work);
    return;
  }
  // 4. Shrink by area averaging.
  const double fx = double(sw) / tw, fy = double(sh) / th;
  PrepareProgressBar(gr(255), 0, th - 1, 0);
  for (int j = 0; j < th; ++j) {
    SetProgressBar(j);
    for (int i = 0; i < tw; ++i) {
      double sr = 0, sg = 0, sb = 0;
      int lx = -1, ly = -1, c = 0;
      walk_footprint(i, j, fx, fy, sw, sh, [&](int x, int y, double area) {
        if (x != lx || y != ly) c = GetPixelz(work, x, y), lx = x, ly = y;
        sr += area * R24(c), sg += area * G24(c), sb += area * B24(c);
      });
      const double a = fx * fy;
      SetPica(i, j, GetUniCol(int(std::min(sr / a, 255.0)), int(std::min(sg / a, 255.0)),
                              int(std::min(sb / a, 255.0))));
    }
  }
  free_copy(work);
}
