// bench/bench_main.h: every bench program starts as the program does, so that its allocator
// behaves as the program's: the heap set up by the program's entry, then let go as once the
// start-up windows are made (the state the program works in).
#pragma once
#include <benchmark/benchmark.h>

#include "platform/base/plane_memory.h"

namespace bench {
inline void start_as_program() {
  platform::prepare_heap_for_start();
  platform::release_start_heap();
}

inline void run_benchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
}  // namespace bench

// In place of BENCHMARK_MAIN().
#define MORLINTA_BENCH_MAIN()             \
  int main(int argc, char** argv) {       \
    bench::start_as_program();            \
    bench::run_benchmarks(argc, argv);    \
    return 0;                             \
  }
