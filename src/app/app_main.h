// The program's entry routine: application, windows, message loop.
#pragma once

namespace app {
// Runs the program with the process arguments; returns the process exit code.
int run(int argc, char** argv);
}  // namespace app
