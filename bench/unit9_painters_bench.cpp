// Drawn bars: the glossy bar costs 41 rounded rectangles, the "Fast UI repaint" bar one.
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "ui/unit9_painters.h"

#include <benchmark/benchmark.h>

#include "bench_main.h"

static void bar(benchmark::State& state, bool flat) {
  TBitmap bmp;
  bmp.SetSize(480, 40);
  for (auto _ : state) ui::draw_round_bar(bmp.Canvas, 2, 1, 470, 28, 96, 222, 255, flat);
}

static void BM_GlossyBar(benchmark::State& state) { bar(state, false); }
BENCHMARK(BM_GlossyBar);

static void BM_FlatBar(benchmark::State& state) { bar(state, true); }
BENCHMARK(BM_FlatBar);

MORLINTA_BENCH_MAIN()
