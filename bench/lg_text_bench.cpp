// Text lookups: re-captioning after a language switch fetches several hundred texts at once.
#include "ui/lg.h"

#include <benchmark/benchmark.h>

#include "bench_main.h"

static void BM_MainTableSweep(benchmark::State& state) {
  const std::int32_t lang = std::int32_t(state.range(0));
  const std::int32_t saved = Lg::CurLang;
  Lg::CurLang = lang;
  AnsiString s;
  for (auto _ : state) {
    for (std::int32_t id = 0; id <= 1102; ++id) Lg::GR(id, s);
    benchmark::DoNotOptimize(s);
  }
  Lg::CurLang = saved;
  state.SetItemsProcessed(state.iterations() * 1103);
}
BENCHMARK(BM_MainTableSweep)->Arg(0)->Arg(1);
MORLINTA_BENCH_MAIN()
