// TForm1: crop to the selection, canvas size and raster size. Each works on the picture in
// 24-bit mode and on the index plane in 8-bit mode (re-rendering the picture afterwards); none
// saves undo: the callers do, or set it due (canvas::DueUndo) for the moment the picture changes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/picture/index_planes.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "core/image.h"
#include "core/pixel_sampler_kernel.h"
#include "core/resample_kernel.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// The plane an operation reads and rebuilds: the index plane in 8-bit mode.
TBitmap* mode_plane() { return Unit1::OldMode ? Unit1::bm256 : Unit1::bm; }

// The copies, fills and read-outs here show their progress in a long job (canvas::in_bands).

// A temporary 32-bit copy of the w by h block of from at (x, y), pixels copied as they are.
TBitmap* block_copy(TBitmap* from, int x, int y, int w, int h) {
  TForm1::ZeroBMpointers();
  TBitmap* b = Lg::TBC();
  b->SetSize(w, h);
  canvas::in_bands(h, w, [=](int first, int end) {
    for (int j = first; j < end; ++j) std::memcpy(b->row32(j), from->row32(y + j) + x, 4 * std::size_t(w));
  });
  return b;
}

// Draws src at the top-left corner of to; whatever lies beyond either size is left alone.
void draw_top_left(const TBitmap* src, TBitmap* to) {
  const int w = std::min<int>(src->Width, to->Width), h = std::min<int>(src->Height, to->Height);
  canvas::in_bands(h, w, [=](int first, int end) {
    for (int j = first; j < end; ++j) std::memcpy(to->row32(j), src->row32(j), 4 * std::size_t(w));
  });
  TForm1::ZeroBMpointers();
}

void free_copy(TBitmap*& b) {
  Lg::fo(b);
  Unit1::oldtbi = nullptr;   // a later bitmap may get the same address
  TForm1::ZeroBMpointers();
}

AnsiString gr(int id) { return ui::gr_text(id); }

// The mode values of a plane copy, rows from the top: colours, or indexes in 8-bit mode.
core::Image32 mode_values(const TBitmap& plane) {
  core::Image32 img;
  img.width = plane.Width;
  img.height = plane.Height;
  img.pixels.reserve(std::size_t(img.width) * std::size_t(img.height));
  canvas::in_bands(img.height, img.width, [&](int first, int end) {
    for (const std::int32_t v : canvas::bitmap_colours(plane, first, end))
      img.pixels.push_back(Unit1::OldMode ? std::uint32_t(v) & 255 : std::uint32_t(v));
  });
  return img;
}

// Writes mode values of the picture's size back: colours into the picture, or indexes into the
// index plane (the caller re-renders the picture from it).
void put_mode_values(const core::Image32& values) {
  const int w = values.width;
  canvas::in_bands(values.height, w, [&](int first, int end) {
    const auto from = values.pixels.begin() + std::ptrdiff_t(first) * w;
    const auto to = values.pixels.begin() + std::ptrdiff_t(end) * w;
    if (Unit1::OldMode) {
      std::vector<std::uint8_t> idx(std::size_t(to - from));
      std::transform(from, to, idx.begin(), [](std::uint32_t v) { return std::uint8_t(v & 255); });
      canvas::put_indexes(*Unit1::bm256, idx, first, end);
    } else {
      const std::vector<std::int32_t> c(from, to);
      canvas::put_colours(*Unit1::bm, c, first, end);
    }
  });
  TForm1::ZeroBMpointers();
}

// Runs a resize kernel with the progress strip under the given caption.
template <class Kernel>
core::Image32 run_resample(const AnsiString& caption, Kernel kernel) {
  bool prepared = false;
  return kernel([&](std::int64_t done, std::int64_t total) {
    if (!prepared) Form1->PrepareProgressBar(caption, 0, int(total - 1), 0), prepared = true;
    Form1->SetProgressBar(int(done - 1));
  });
}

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
  if (Unit1::resmet == 1) {
    ResizeRaster2(src);
  } else if (Unit1::resmet == 2) {
    ResizeRaster3(src);
  } else {
    const core::Image32 out = run_resample(gr(255), [&](const core::ProgressFn& p) {
      return core::resample_simple(mode_values(*src), Unit1::bm->Width, Unit1::bm->Height, p);
    });
    put_mode_values(out);
  }
  if (Unit1::OldMode) RecreateandPaintBM();
}

void TForm1::ResizeRaster2(TBitmap* src) {
  const core::Image32 out = run_resample(gr(255), [&](const core::ProgressFn& p) {
    return core::resample_smart(mode_values(*src), Unit1::OldMode ? &Unit1::Palette : nullptr,
                                   Unit1::bm->Width, Unit1::bm->Height, p);
  });
  put_mode_values(out);
}

void TForm1::ResizeRaster3(TBitmap* src) {
  core::Image32 colours = mode_values(*src);
  if (Unit1::OldMode) {
    PrepareProgressBar(gr(96), 0, colours.height - 1, 0);
    for (int y = 0; y < colours.height; ++y) {
      SetProgressBar(y);
      for (int x = 0; x < colours.width; ++x) colours.at(x, y) = std::uint32_t(GetPalCol(int(colours.at(x, y))));
    }
  }
  const core::Image32 out = run_resample(gr(255), [&](const core::ProgressFn& p) {
    return core::resample_universal(colours, Unit1::bm->Width, Unit1::bm->Height, p);
  });
  if (!Unit1::OldMode) {
    put_mode_values(out);
    return;
  }
  // Snapped in row order: the super adaptation draws its random numbers pixel by pixel.
  core::Image32 indexes = out;
  PrepareProgressBar(gr(92), 0, out.height - 1, 0);
  for (int y = 0; y < out.height; ++y) {
    SetProgressBar(y);
    for (int x = 0; x < out.width; ++x) indexes.at(x, y) = std::uint32_t(GetUniCol24(int(out.at(x, y))));
  }
  put_mode_values(indexes);
}

int TForm1::GetPixVal(TBitmap* b, double x, double y, bool nea) {
  const core::Sample s = core::sample_point_of([this, b](int px, int py) { return GetPixelz(b, px, py); },
                                                     b->Width, b->Height, x, y, nea);
  if (nea && Unit1::OldMode && Unit1::bm256) Unit1::gpvc = GetPixelz(Unit1::bm256, s.corner_x, s.corner_y) & 255;
  return s.colour;
}
