// src/app/restart.h: starting the program again (restart after a crash, safe restart).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace app {
// Starts a program detached from this one, without a shell; false when it could not start.
class ProcessStarter {
public:
  virtual ~ProcessStarter() = default;
  virtual bool start(const std::string& program, const std::vector<std::string>& args) = 0;
};
ProcessStarter& process_starter();
// Tests replace the starter with a recording one; nullptr gives back the real one.
void set_process_starter_for_test(std::unique_ptr<ProcessStarter> starter);

// Starts this program's own executable with "/r" (restore the session); false on failure.
bool start_own_program_restoring();
}  // namespace app
