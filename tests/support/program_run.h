// The real program binary started as a user would, for the end-to-end tests: its own program
// folder, the offscreen display, scripted answers for the windows of its start-up.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace support {
class ProgramRun {
public:
  // Starts MORLINTA_BINARY with `args` and program folder `home`; `answers` go to
  // MORLINTA_SCRIPTED_MODALS. started() is false (and why() says so) when the binary is unknown
  // or did not come up with its main window.
  ProgramRun(const std::string& home, const std::vector<std::string>& args, const std::string& answers);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  bool binary_known() const;
  bool started() const { return m_started; }
  const std::string& why() const { return m_why; }
  std::string title() const;   // the main window's caption once it showed (UTF-8)
  // SIGTERM, as a desktop logging out sends it; true when the program ended by itself within
  // the guard time. exit_code() then holds its code.
  bool terminate();
  int exit_code() const;
private:
  struct Impl;
  std::unique_ptr<Impl> m;
  bool m_started = false;
  std::string m_why;
};
}  // namespace support
