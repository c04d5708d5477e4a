// Starting the program's own executable again, straight through posix_spawn.
#include "app/restart.h"

#include <spawn.h>

#include <filesystem>

// Launches a program as a detached process and uses that to start this executable again with "/r".
// start_own_program_restoring reads its own path from /proc and hands it to process_starter, which
// gives out the test replacement while one is set and the spawning starter otherwise.
extern char** environ;

namespace app {
namespace {
class SpawnStarter : public ProcessStarter {
public:
  bool start(const std::string& program, const std::vector<std::string>& args) override {
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    // posix_spawn takes mutable char pointers ended by a null one. They point into owned, so owned
    // must be complete before this: growing it later could move the strings and leave the pointers
    // dangling.
    std::vector<char*> argv;
    for (std::string& s : owned) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    // A session of its own: the new instance outlives this one.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
  }
};

std::unique_ptr<ProcessStarter>& test_starter() {
  static std::unique_ptr<ProcessStarter> s;
  return s;
}
}  // namespace

ProcessStarter& process_starter() {
  if (test_starter()) return *test_starter();
  static SpawnStarter real;
  return real;
}

void set_process_starter_for_test(std::unique_ptr<ProcessStarter> starter) {
  test_starter() = std::move(starter);
}

bool start_own_program_restoring() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return false;
  return process_starter().start(exe.string(), {"/r"});
}
}  // namespace app
