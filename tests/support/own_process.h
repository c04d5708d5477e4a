// Tests of what ends the application (the exit routine, the crash window's ways out) run their
// body in a process of its own, so that the program's other tests, run in this one process, find
// the application as it was.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "support/temp_files.h"

namespace support {
namespace own_process_detail {
// In the child: the body, then its failures printed (gtest keeps a child's own report quiet).
[[noreturn]] inline void run_body(const std::function<void()>& body) {
  body();
  const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed())
      std::fprintf(stderr, "%s:%d: Failure\n%s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                   part.message());
  }
  std::fflush(nullptr);
  remove_live_temp_folders();   // the test's guards never reach their destructors here
  std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}
}  // namespace own_process_detail

// Runs body in a child: this test program started again for the running test alone, up to this
// call. The child's failures fail the test here, with what it printed.
inline void in_own_process(const std::function<void()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(own_process_detail::run_body(body), testing::ExitedWithCode(0), "")
      << "the child failed: its failures are in its output";
}
}  // namespace support
