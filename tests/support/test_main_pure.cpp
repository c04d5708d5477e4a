// Test entry of the pure code's suite: gtest alone, and each test's time budget.
#include <gtest/gtest.h>

#include "support/test_watchdog.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  support::start_test_watchdog();
  return RUN_ALL_TESTS();
}
