// Test entry of the suites over the whole program: its hooks installed as the program installs
// them, and no program started by a test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/restart.h"
#include "app/wiring.h"
#include "sound/form31.h"
#include "sound/wbr/interpreter.h"
#include "sound/window_hooks.h"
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

// A WBR program the sound editor runs tells every line to the note input hook. A test whose
// programs run past the budget fails, and its run is stopped as Escape stops it, so a program
// that loops (a fault in CALL, RET or G) ends the test within seconds instead of never.
// The runaway CALL test of the window runs 2 * kMaxCallDepth lines, the others a few hundred.
constexpr long kWbrLineBudget = 3 * long(wbr::kMaxCallDepth);
long wbr_lines = 0;

class BoundWbrRuns : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { wbr_lines = 0; }
};

void count_wbr_lines() {
  auto mirror = std::move(sound::hooks::note_input_progress);
  sound::hooks::note_input_progress = [mirror](int position, int max) {
    if (++wbr_lines == kWbrLineBudget + 1)
      ADD_FAILURE() << "the sound editor's WBR runs passed " << kWbrLineBudget << " lines in this test (one loops)";
    if (wbr_lines > kWbrLineBudget && Form31->ProgramRunning()) {
      char escape = 27;
      Form31->FormKeyPress(Form31, escape);
    }
    if (mirror) mirror(position, max);
  };
}

void set_up_program() {
  app::install_hooks();
  count_wbr_lines();
  testing::UnitTest::GetInstance()->listeners().Append(new RefuseProgramStarts);
  testing::UnitTest::GetInstance()->listeners().Append(new BoundWbrRuns);
}
}  // namespace

int main(int argc, char** argv) { support::run_tests(argc, argv, set_up_program); }
