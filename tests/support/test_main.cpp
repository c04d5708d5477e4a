// Test entry of the suites over the whole program: its hooks installed as the program installs
// them, and no program started by a test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/restart.h"
#include "app/wiring.h"
#include "support/test_run.h"

namespace {
// No test may start a program that outlives it (the restart after a crash starts the program
// detached, and here the program is the test executable): before every test, starting a
// program is a failure of that test and starts nothing. A test of the restart puts in its own
// recording starter.
class NoProgramStarts : public app::ProcessStarter {
public:
  bool start(const std::string& program, const std::vector<std::string>&) override {
    ADD_FAILURE() << "a test would have started " << program;
    return false;
  }
};

class RefuseProgramStarts : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    app::set_process_starter_for_test(std::make_unique<NoProgramStarts>());
  }
};

void set_up_program() {
  app::install_hooks();
  testing::UnitTest::GetInstance()->listeners().Append(new RefuseProgramStarts);
}
}  // namespace

int main(int argc, char** argv) { support::run_tests(argc, argv, set_up_program); }
