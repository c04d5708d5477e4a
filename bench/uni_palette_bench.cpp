// Snapping colours onto the UNI palette: called per pixel by every 8-bit effect.
#include "core/uni_palette.h"

#include <benchmark/benchmark.h>

#include "bench_main.h"

// The product is taken unsigned, so a large v wraps round; the mask then clears the top and the
// lowest bit, leaving an even int that is not negative: v = 1, k = 7919 gives 7918.
static int draw(int v, unsigned k) { return int((unsigned(v) * k) & 0x7FFFFFFEu); }

static void BM_UniIndexSimple(benchmark::State& state) {
  int v = 0;
  for (auto _ : state) {
    // The shifts make the three channels change at different paces; the triple repeats after 8192
    // calls.
    benchmark::DoNotOptimize(core::uni_index_simple(v & 255, (v >> 3) & 255, (v >> 5) & 255, 0));
    ++v;
  }
}
BENCHMARK(BM_UniIndexSimple);

static void BM_UniIndexSuper(benchmark::State& state) {
  int v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::uni_index_super(v & 255, (v >> 3) & 255, (v >> 5) & 255, 0,
                                                     {draw(v, 7919u), draw(v, 104729u), draw(v, 1299709u)}));
    ++v;
  }
}
BENCHMARK(BM_UniIndexSuper);

MORLINTA_BENCH_MAIN()
