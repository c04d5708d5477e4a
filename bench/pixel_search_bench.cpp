// The pixel search over a whole large picture with no match: one full cycle forward and back.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_main.h"
#include "canvas/commands/pixel_search_kernel.h"

namespace {
void BM_FindPixelNoMatch(benchmark::State& state) {
  const int w = int(state.range(0)), h = w;
  std::vector<std::uint32_t> plane(std::size_t(w) * std::size_t(h), 0x00102030u);
  const canvas::PlaneRow rows = [&](int y) { return plane.data() + std::size_t(y) * std::size_t(w); };
  bool forward = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas::find_pixel(rows, {0, 0, w, h}, w / 2, h / 2, forward, true, 0x00FFFFFFu, 0x00FFFFFFu));
    forward = !forward;
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(w) * h);
}
BENCHMARK(BM_FindPixelNoMatch)->Arg(1024)->Arg(4096);
}  // namespace
MORLINTA_BENCH_MAIN()
