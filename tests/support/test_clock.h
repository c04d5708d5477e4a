// The platform's millisecond tick, held by the test: `now` is what the program reads.
#pragma once
#include <cstdint>

#include "platform/sysutils.h"

namespace support {
struct TestClock {
  std::uint32_t now;
  explicit TestClock(std::uint32_t start) : now(start) {
    platform::set_tick_count_for_test([this] { return now; });
  }
  ~TestClock() { platform::set_tick_count_for_test(nullptr); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
};
}  // namespace support
