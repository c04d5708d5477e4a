// src/core/progress.h: the one progress callback of long computations.
#pragma once
#include <cstdint>
#include <functional>

namespace core {

// Called by a kernel between two whole steps with the steps done and the total, so its data are
// consistent if the callback repaints or pumps messages; it never re-enters the kernel.
using ProgressFn = std::function<void(std::int64_t done, std::int64_t total)>;

inline void report(const ProgressFn& progress, std::int64_t done, std::int64_t total) {
  if (progress) progress(done, total);
}

}  // namespace core
