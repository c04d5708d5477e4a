// What the main of a bench with windows or bitmaps does: the heap as the program sets it up, the
// application object (offscreen unless a platform is asked for) and the program's hooks, then the
// benchmarks.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/wiring.h"
#include "bench_main.h"
#include "platform/forms.h"

namespace bench {
inline void run_with_application(int argc, char** argv) {
  start_as_program();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::start_application(argc, argv);
  app::install_hooks();
  run_benchmarks(argc, argv);
}
}  // namespace bench
