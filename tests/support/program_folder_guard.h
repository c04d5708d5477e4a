// Helpers for every suite: a fresh program folder per test, the scripted modal answers, and
// running the event loop until something has happened.
#pragma once
#include <functional>
#include <string>

namespace support {
// A fresh temporary folder used as the program folder for the guard's lifetime; removed after.
class TempProgramFolder {
public:
  TempProgramFolder();
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;
  const std::string& path() const { return m_path; }   // ends with '/'
  std::string file(const std::string& name) const { return m_path + name; }
private:
  std::string m_path;
};

// Empties the modal answer queue on entry and exit, so no answer leaks into another test.
// remaining() tells how many queued answers no window took.
class ModalAnswersGuard {
public:
  ModalAnswersGuard();
  ~ModalAnswersGuard();
  ModalAnswersGuard(const ModalAnswersGuard&) = delete;
  ModalAnswersGuard& operator=(const ModalAnswersGuard&) = delete;
  int remaining() const;
};

// What a shell command writes to its standard output (an oracle program of a test).
std::string command_output(const std::string& command);

// The whole content of a file as bytes; empty when it cannot be read.
std::string read_file(const std::string& path);

// Processes events until done() is true or max_ms of real time passed (a guard against a
// hang, not a wait: it returns as soon as done() holds). Returns done().
bool pump_until(const std::function<bool()>& done, int max_ms = 5000);
}  // namespace support
