// One redraw of the paste-positioning view on a large picture, and the loupe.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_main.h"
#include "platform/bitmap.h"
#include "text/paste_view.h"

namespace {
// Sizing comes first because the row pointers belong to the bitmap at its new size. Each row is
// then written separately, w pixels from its own row32 pointer, so nothing here assumes an order
// of rows in memory.
void fill(TBitmap& b, int w, int h, TColor c) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y) std::fill(b.row32(y), b.row32(y) + w, platform::pixel_of(c));
}
}  // namespace

static void BM_ComposeView(benchmark::State& state) {
  TBitmap buf, bmp, view;
  fill(buf, 2000, 1500, RGB(10, 20, 30));
  fill(bmp, 400, 120, RGB(255, 255, 255));
  // Leaves a white margin of 20 pixels around a block of 360 x 80 in pixel value 0.
  for (int y = 20; y < 100; ++y) std::fill(bmp.row32(y) + 20, bmp.row32(y) + 380, platform::pixel_of(0));
  const text::ViewOverlay overlay{&bmp, 2, 2, 0, 0, 0};
  for (auto _ : state) {
    text::compose_view(view, buf, overlay, 900, 700);
    benchmark::DoNotOptimize(view.row32(0));
  }
}
BENCHMARK(BM_ComposeView);

static void BM_Loupe(benchmark::State& state) {
  TBitmap buf, loupe;
  fill(buf, 2000, 1500, RGB(10, 20, 30));
  for (auto _ : state) {
    text::draw_loupe(loupe, buf, 1000, 3);
    benchmark::DoNotOptimize(loupe.row32(0));
  }
}
BENCHMARK(BM_Loupe);

MORLINTA_BENCH_MAIN()
