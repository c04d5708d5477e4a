// Test entry of the suites of a folder below the program (platform, ui): they link that folder
// alone, so nothing of the program above it is there to set up.
#include "support/test_run.h"

int main(int argc, char** argv) { support::run_tests(argc, argv, nullptr); }
