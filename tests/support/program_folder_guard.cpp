// Test helpers: temporary program folders, modal answer guard, event pumping.
#include "support/program_folder_guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/modal_script.h"
#include "platform/base/program_folder.h"
#include "support/temp_files.h"

namespace support {
// mkdtemp fills in the X's inside the buffer it is given, so it gets a writable, null-terminated
// copy. The folder is registered and made the program folder after that succeeds; a throw leaves
// nothing to undo.
TempProgramFolder::TempProgramFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morlinta-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder");
  // The slash is added once here because file() joins by plain concatenation: ".../" + "a.ini"
  // gives ".../a.ini".
  m_path = std::string(buf.data()) + "/";
  note_live_temp_folder(m_path, true);
  platform::set_program_folder_for_test(m_path);
}

// The program folder is unset before its directory goes. The error_code overload keeps a failed
// removal from throwing out of the destructor.
TempProgramFolder::~TempProgramFolder() {
  platform::set_program_folder_for_test("");
  note_live_temp_folder(m_path, false);
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

ModalAnswersGuard::ModalAnswersGuard() { platform::clear_modal_answers(); }
ModalAnswersGuard::~ModalAnswersGuard() { platform::clear_modal_answers(); }
int ModalAnswersGuard::remaining() const { return platform::queued_modal_answers(); }

// done() is asked before the clock, so a condition that already holds gives true even with max_ms
// 0. The 10 ms timer also gets done() asked again when it depends on something that posts no event
// here, such as another process's file.
bool pump_until(const std::function<bool()>& done, int max_ms) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;   // keeps WaitForMoreEvents from blocking past the deadline
  wake.start(10);
  while (!done()) {
    if (clock.elapsed() > max_ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}
// Exit status is dropped: a command that printed nothing and a failed popen both give an empty
// string.
std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace support
