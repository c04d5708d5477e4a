// The per-test time budget: a listener notes when each test began, a thread looks once a second.
#include "support/test_watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace support {
namespace {
using Clock = std::chrono::steady_clock;

// Never destroyed: the thread may still look at it while the process ends.
struct Watch {
  std::mutex mutex;
  std::string test;   // the running test, empty between tests
  Clock::time_point deadline;
  std::chrono::seconds budget{kTestBudgetSeconds};
};
Watch& watch() {
  static Watch* w = new Watch;
  return *w;
}

// A debugger holds the process: its pauses are no hang.
bool traced() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
  return false;
}

class Listener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& info) override {
    Watch& w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.test = std::string(info.test_suite_name()) + "." + info.name();
    w.deadline = Clock::now() + w.budget;
  }
  void OnTestEnd(const testing::TestInfo&) override {
    Watch& w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.test.clear();
  }
};

[[noreturn]] void look() {
  Watch& w = watch();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.test.empty() || Clock::now() < w.deadline) continue;
    if (traced()) {
      w.deadline = Clock::now() + w.budget;
      continue;
    }
    std::fprintf(stderr, "\n[  FAILED  ] %s ran past its budget of %lld s: it hangs, and the program ends here\n",
                 w.test.c_str(), static_cast<long long>(w.budget.count()));
    std::fflush(nullptr);
    std::_Exit(1);
  }
}
}  // namespace

void start_test_watchdog(int budget_seconds) {
  watch().budget = std::chrono::seconds(budget_seconds);
  testing::UnitTest::GetInstance()->listeners().Append(new Listener);
  std::thread(look).detach();
}
}  // namespace support
