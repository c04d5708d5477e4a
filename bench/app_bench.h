// What the main of a bench with windows or bitmaps does: the heap as the program sets it up, the
// application object (offscreen unless a platform is asked for), then the benchmarks.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_main.h"
#include "platform/forms.h"

namespace bench {
inline void run_with_application(int argc, char** argv) {
  start_as_program();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::start_application(argc, argv);
  run_benchmarks(argc, argv);
}
}  // namespace bench
