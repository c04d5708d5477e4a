// What the main of a bench with windows or bitmaps does: the application object (offscreen
// unless a platform is asked for), then the benchmarks.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/forms.h"

namespace bench {
inline void run_with_application(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::start_application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
}  // namespace bench
