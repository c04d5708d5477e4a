// The program's folders: the user's from MORLINTA_HOME or the XDG data folder, the shipped ones
// from where the executable lies (installed under a prefix, or in the build tree).
#include "platform/base/program_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/base/file_read.h"
#include "platform/base/file_replace.h"

// The installed folders relative to the installed executable's folder (the build sets them
// from the install layout, so any --prefix given at install time works).
#ifndef MORLINTA_SHARE_FROM_BIN
#define MORLINTA_SHARE_FROM_BIN "../share/morlinta"
#endif
#ifndef MORLINTA_LIB_FROM_BIN
#define MORLINTA_LIB_FROM_BIN "../lib/morlinta"
#endif

namespace platform {
namespace {
namespace fs = std::filesystem;

std::string& override_folder() {
  static std::string folder;
  return folder;
}
std::string& override_exe() {
  static std::string path;
  return path;
}
std::string with_slash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}
const char* set_variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// Folder named by the user or a test rather than found.
bool folder_named() { return !override_folder().empty() || set_variable("MORLINTA_HOME"); }

std::string home_folder() {
  if (const char* home = set_variable("HOME")) return home;
  std::vector<char> buf(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

// $XDG_DATA_HOME/morlinta/, or ~/.local/share/morlinta/; empty when no home folder is known.
std::string data_folder() {
  // The base directory specification asks to ignore a relative path.
  if (const char* data = set_variable("XDG_DATA_HOME"); data && data[0] == '/') return with_slash(data) + "morlinta/";
  const std::string home = home_folder();
  return home.empty() ? std::string() : with_slash(home) + ".local/share/morlinta/";
}

// An installed executable finds its shipped data folder where the install put it.
bool installed() {
  std::error_code ec;
  return fs::is_directory(executable_folder() + MORLINTA_SHARE_FROM_BIN, ec);
}

std::string installed_or_beside(const char* from_bin) {
  if (!installed()) return executable_folder();
  return with_slash(fs::path(executable_folder() + from_bin).lexically_normal().string());
}

// Makes folder and the missing ones above it with mode 0700, as the base directory
// specification asks; true when it is a folder afterwards.
bool make_folder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  const fs::path parent = folder.parent_path();
  if (parent != folder && !make_folder(parent)) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || fs::is_directory(folder, ec);
}

// A copy that appears under its name only when complete.
bool copy_whole(const std::string& from, const std::string& to) {
  std::string why;
  const int in = open_file(from, O_RDONLY, FileKinds::Regular, why);
  if (in < 0) return false;
  FileReplacement target(to);
  const bool ok = target.ok() && copy_contents(in, target.fd(), why) && target.commit();
  ::close(in);
  return ok;
}
}  // namespace

std::string program_folder() {
  if (!override_folder().empty()) return with_slash(override_folder());
  if (const char* home = set_variable("MORLINTA_HOME")) return with_slash(home);
  const std::string data = data_folder();
  return data.empty() ? executable_folder() : data;
}

std::string shipped_folder() { return installed_or_beside(MORLINTA_SHARE_FROM_BIN); }

std::string shipped_library_folder() { return installed_or_beside(MORLINTA_LIB_FROM_BIN); }

void prepare_program_folder(std::span<const char* const> old_files) {
  if (folder_named()) return;
  const std::string folder = program_folder(), old = executable_folder();
  if (folder == old || !make_folder(fs::path(folder).parent_path())) return;   // the path ends with '/'
  std::error_code ec;
  for (const char* name : old_files) {
    if (fs::exists(fs::symlink_status(folder + name, ec))) return;   // copied before, or the user's own
  }
  for (const char* name : old_files) {
    if (fs::is_regular_file(old + name, ec)) copy_whole(old + name, folder + name);
  }
}

std::string program_folder_problem() {
  // The folder, or when it is missing the nearest one above that is there and would hold it.
  fs::path p = fs::path(program_folder()).parent_path();   // the path ends with '/'
  struct stat st {};
  while (::stat(p.c_str(), &st) != 0) {
    if (errno != ENOENT) return std::strerror(errno);
    const fs::path up = p.parent_path();
    if (up == p) return std::strerror(ENOENT);
    p = up;
  }
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  if (::access(p.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

std::string executable_folder() {
  const std::string exe = executable_path();
  std::error_code ec;
  if (exe.empty()) return with_slash(fs::current_path(ec).string());
  return with_slash(fs::path(exe).parent_path().string());
}

std::string executable_path() {
  if (!override_exe().empty()) return override_exe();
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string executable_name() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).filename().string();
}

void set_program_folder_for_test(const std::string& folder) { override_folder() = folder; }
void set_executable_path_for_test(const std::string& path) { override_exe() = path; }
}  // namespace platform
