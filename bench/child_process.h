// bench/child_process.h: an outside program's run timed from here, by the clock and by the CPU
// time the system gives its processes (user and system, the shell that starts it included), so
// that a run on a shared core can be set beside our own CPU time.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace bench {

struct ChildRun {
  bool ok = false;
  double seconds = 0;       // by the clock
  double cpu_seconds = 0;   // user and system time of the finished child processes
};

inline double children_cpu() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline ChildRun run_child(const std::string& cmd) {
  ChildRun r;
  const double cpu0 = children_cpu();
  const auto t0 = std::chrono::steady_clock::now();
  r.ok = std::system(cmd.c_str()) == 0;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.cpu_seconds = children_cpu() - cpu0;
  return r;
}

// The fastest of a few runs, by the clock and by CPU time each (the floor to take off others).
inline ChildRun fastest_of(const std::string& cmd, int runs = 3) {
  ChildRun best{true, 1e9, 1e9};
  for (int k = 0; k < runs; ++k) {
    const ChildRun r = run_child(cmd);
    best.ok = best.ok && r.ok;
    best.seconds = std::min(best.seconds, r.seconds);
    best.cpu_seconds = std::min(best.cpu_seconds, r.cpu_seconds);
  }
  return best;
}

// Runs cmd once per iteration. Counters: the floor by the clock (floor_name), the run's CPU time
// (cpu_ms), and the mean run less the floor by the clock (net_ms) and by CPU time (net_cpu_ms).
inline void time_runs_over(benchmark::State& state, const std::string& cmd, const ChildRun& floor,
                           const char* floor_name) {
  double total = 0, cpu = 0;
  for (auto _ : state) {
    const ChildRun r = run_child(cmd);
    if (!r.ok || !floor.ok) {
      state.SkipWithError("the outside program failed");
      break;
    }
    total += r.seconds;
    cpu += r.cpu_seconds;
  }
  if (state.iterations() > 0) {
    const double n = double(state.iterations());
    state.counters[floor_name] = floor.seconds * 1e3;
    state.counters["cpu_ms"] = cpu / n * 1e3;
    state.counters["net_ms"] = (total / n - floor.seconds) * 1e3;
    state.counters["net_cpu_ms"] = (cpu / n - floor.cpu_seconds) * 1e3;
  }
}

// Runs floor_cmd and then cmd once per iteration, back to back under the same load; the
// iteration's time (manual time) is cmd's less floor_cmd's by the clock, the work cmd adds.
// Counters: floor_cmd's mean run (floor_name), cmd's CPU time (cpu_ms) and its CPU time less
// floor_cmd's (net_cpu_ms).
inline void time_net_runs(benchmark::State& state, const std::string& floor_cmd, const std::string& cmd,
                          const char* floor_name) {
  double floor_total = 0, cpu = 0, net_cpu = 0;
  for (auto _ : state) {
    const ChildRun f = run_child(floor_cmd);
    const ChildRun r = run_child(cmd);
    if (!f.ok || !r.ok) {
      state.SkipWithError("the outside program failed");
      break;
    }
    state.SetIterationTime(std::max(0.0, r.seconds - f.seconds));
    floor_total += f.seconds;
    cpu += r.cpu_seconds;
    net_cpu += r.cpu_seconds - f.cpu_seconds;
  }
  if (state.iterations() > 0) {
    const double n = double(state.iterations());
    state.counters[floor_name] = floor_total / n * 1e3;
    state.counters["cpu_ms"] = cpu / n * 1e3;
    state.counters["net_cpu_ms"] = net_cpu / n * 1e3;
  }
}

}  // namespace bench
