// The run of a test program: one application (offscreen in ctest) for the whole run.
#pragma once

namespace support {
// Pins the locale, starts the application, calls set_up (what the program under test needs
// before its first test; nullptr for nothing), runs every test and ends the process with the
// result. Each test program's main() calls it.
[[noreturn]] void run_tests(int argc, char** argv, void (*set_up)());
}  // namespace support
