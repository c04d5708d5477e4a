// A time budget for each test of a program: a test still running after it (a loop that never
// ends, a wait for something that never comes) ends the program with a failure naming the
// test, so that a run started by hand ends as one under ctest does. Time stopped in a debugger
// does not count. The interpreters' own step budgets fail their tests much sooner.
#pragma once

namespace support {
// Enough for the slowest test on a loaded two-core machine, several times over.
inline constexpr int kTestBudgetSeconds = 120;

// Call once, after InitGoogleTest and before the tests run.
void start_test_watchdog(int budget_seconds = kTestBudgetSeconds);
}  // namespace support
