// Program folder lookup: MORLINTA_HOME first, else the folder of /proc/self/exe.
#include "platform/base/program_folder.h"

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {
std::string& override_folder() {
  static std::string folder;
  return folder;
}
std::string with_slash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}
}  // namespace

std::string program_folder() {
  if (!override_folder().empty()) return with_slash(override_folder());
  if (const char* home = std::getenv("MORLINTA_HOME"); home && *home) return with_slash(home);
  return executable_folder();
}

std::string executable_folder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return with_slash(std::filesystem::current_path().string());
  return with_slash(exe.parent_path().string());
}

static std::string& override_exe() {
  static std::string path;
  return path;
}

std::string executable_path() {
  if (!override_exe().empty()) return override_exe();
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string executable_name() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
}

void set_program_folder_for_test(const std::string& folder) { override_folder() = folder; }
void set_executable_path_for_test(const std::string& path) { override_exe() = path; }
}  // namespace platform
