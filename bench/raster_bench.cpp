// Canvas hot paths on a picture of 4000 x 3000: lines, ellipses, flood fill, stretch.
#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

constexpr int kW = 4000, kH = 3000;

// Gives every benchmark here the same white start; the brush stays white afterwards until a caller
// changes it.
void prepare(TBitmap& b) {
  b.SetSize(kW, kH);
  b.Canvas->Brush->Color = clWhite;
  b.Canvas->FillRect(Rect(0, 0, kW, kH));
}

void BM_Line(benchmark::State& state) {
  TBitmap b;
  prepare(b);
  b.Canvas->Pen->Width = int(state.range(0));
  b.Canvas->Pen->Style = state.range(1) ? psDot : psSolid;
  for (auto _ : state) {
    // LineTo starts at the current position, so each diagonal needs its own MoveTo. One iteration
    // draws both.
    b.Canvas->MoveTo(0, 0);
    b.Canvas->LineTo(kW - 1, kH - 1);
    b.Canvas->MoveTo(kW - 1, 0);
    b.Canvas->LineTo(0, kH - 1);
  }
}
BENCHMARK(BM_Line)->Args({1, 0})->Args({1, 1})->Args({5, 0})->Args({40, 0});

void BM_Ellipse(benchmark::State& state) {
  TBitmap b;
  prepare(b);
  b.Canvas->Pen->Width = int(state.range(0));
  b.Canvas->Brush->Style = state.range(1) ? bsSolid : bsClear;
  b.Canvas->Brush->Color = clBlue;
  for (auto _ : state) b.Canvas->Ellipse(10, 10, kW - 10, kH - 10);
}
BENCHMARK(BM_Ellipse)->Args({1, 0})->Args({1, 1})->Args({9, 0});

void BM_FloodFill(benchmark::State& state) {
  TBitmap b;
  prepare(b);
  b.Canvas->Pen->Color = clBlack;
  // With a clear brush the ellipse draws only its black outline, and the inside stays white for
  // the first fill to find.
  b.Canvas->Brush->Style = bsClear;
  b.Canvas->Ellipse(100, 100, kW - 100, kH - 100);   // a border the fill has to follow
  TColor colours[2] = {clWhite, clRed};
  int k = 0;
  for (auto _ : state) {
    b.Canvas->Brush->Style = bsSolid;
    // Paints in the colour that is not there now: white becomes red, then red becomes white.
    // Without the swap of k, the second fill would look for a colour already replaced.
    b.Canvas->Brush->Color = colours[1 - k];
    b.Canvas->FloodFill(kW / 2, kH / 2, colours[k], fsSurface);
    k = 1 - k;
  }
}
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMillisecond);

void BM_StretchDraw(benchmark::State& state) {
  TBitmap b, src;
  prepare(b);
  // Integer division gives a source of 1333 x 1000, enlarged about three times each way. The
  // pattern below makes neighbouring pixels differ.
  src.SetSize(kW / 3, kH / 3);
  for (int y = 0; y < src.Height; ++y)
    for (int x = 0; x < src.Width; ++x) src.row32(y)[x] = std::uint32_t(x * 7 + y * 13);
  for (auto _ : state) b.Canvas->StretchDraw(Rect(0, 0, kW, kH), &src);
}
BENCHMARK(BM_StretchDraw)->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
