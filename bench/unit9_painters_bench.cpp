// Drawn bars: the glossy bar costs 41 rounded rectangles, the "Fast UI repaint" bar one.
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "ui/unit9_painters.h"

#include <benchmark/benchmark.h>

static void bar(benchmark::State& state, bool fast) {
  ui::set_fast_repaint_query(fast ? +[] { return true; } : nullptr);
  TBitmap bmp;
  bmp.SetSize(480, 40);
  for (auto _ : state) Unit9::DrRound2(bmp.Canvas, 2, 1, 470, 28, false, 96, 222, 255, false);
  ui::set_fast_repaint_query(nullptr);
}

static void BM_GlossyBar(benchmark::State& state) { bar(state, false); }
BENCHMARK(BM_GlossyBar);

static void BM_FlatBar(benchmark::State& state) { bar(state, true); }
BENCHMARK(BM_FlatBar);

BENCHMARK_MAIN();
