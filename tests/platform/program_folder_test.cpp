// The program's folders: the user's found from the environment, the shipped ones from where the
// executable lies, and the first start's copy of the files an earlier version kept beside it.
#include "platform/base/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "support/temp_files.h"

namespace {
namespace fs = std::filesystem;

// Sets or removes environment variables for its lifetime, and the executable's path.
class Environment {
public:
  void set(const char* name, const char* value) {
    if (!m_saved.count(name)) {
      const char* old = std::getenv(name);
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : m_saved) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    platform::set_executable_path_for_test("");
  }

private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* kOld[] = {"mln.ini", "bm.bmp", "vrib.ini"};
}  // namespace

TEST(ProgramFolder, UserFolderComesFromTheEnvironmentNeverFromTheExecutable) {
  struct Row {
    const char *home, *xdg, *user_home, *want;
  } rows[] = {
      {"/w/mine", "/x", "/h", "/w/mine/"},
      {"", "/x/data", "/h", "/x/data/morlinta/"},
      {nullptr, "/x/data/", "/h", "/x/data/morlinta/"},
      {nullptr, "relative/data", "/h/", "/h/.local/share/morlinta/"},   // a relative one is ignored
      {nullptr, nullptr, "/h", "/h/.local/share/morlinta/"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    Environment env;
    env.set("MORLINTA_HOME", r.home);
    env.set("XDG_DATA_HOME", r.xdg);
    env.set("HOME", r.user_home);
    for (const char* exe : {"/src/build/morlinta", "/usr/local/bin/morlinta"}) {
      platform::set_executable_path_for_test(exe);
      EXPECT_EQ(platform::program_folder(), r.want) << exe;
    }
  }
}

// What stops the user's folder from taking the program's files is told in the system's words.
TEST(ProgramFolder, AFolderThatCannotBeMadeOrWrittenSaysWhy) {
  support::TempDir tmp;
  write(tmp.path() / "file", "x");
  fs::create_directories(tmp.path() / "data/morlinta");
  write(tmp.path() / "taken/morlinta", "x");
  struct Row {
    const char* xdg;   // under tmp
    std::string want;
  } rows[] = {
      {"data", ""},                                     // there and writable
      {"new/data", ""},                                 // made under a writable folder
      {"file", std::strerror(ENOTDIR)},                 // a file where the data folder should be
      {"file/below", std::strerror(ENOTDIR)},
      {"taken", std::strerror(ENOTDIR)},                // a file where our folder should be
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.xdg);
    Environment env;
    env.set("MORLINTA_HOME", nullptr);
    env.set("XDG_DATA_HOME", tmp.file(r.xdg).c_str());
    EXPECT_EQ(platform::program_folder_problem(), r.want);
  }
}

TEST(ProgramFolder, SettingsOfABuildTreeRunOutliveTheBuildFolder) {
  support::TempDir tmp;
  Environment env;
  env.set("MORLINTA_HOME", nullptr);
  env.set("XDG_DATA_HOME", nullptr);
  env.set("HOME", tmp.file("home").c_str());
  const fs::path build = tmp.path() / "tree/build";
  fs::create_directories(build);
  platform::set_executable_path_for_test((build / "morlinta").string());
  platform::prepare_program_folder(kOld);
  write(platform::program_folder() + "mln.ini", "settings");
  fs::remove_all(build);   // rm -rf build, and a new build
  fs::create_directories(build);
  platform::prepare_program_folder(kOld);
  EXPECT_EQ(platform::program_folder(), tmp.file("home") + "/.local/share/morlinta/");
  EXPECT_EQ(read(platform::program_folder() + "mln.ini"), "settings");
}

TEST(ProgramFolder, ShippedFilesLieUnderThePrefixWhenInstalledElseBesideTheProgram) {
  support::TempDir tmp;
  Environment env;
  fs::create_directories(tmp.path() / "build");
  fs::create_directories(fs::path(tmp.file("prefix/bin/")) / MORLINTA_SHARE_FROM_BIN);
  const std::string prefix = tmp.file("prefix");
  struct Row {
    std::string exe, shipped, library;
  } rows[] = {
      {tmp.file("build/morlinta"), tmp.file("build/"), tmp.file("build/")},
      {prefix + "/bin/morlinta", fs::path(prefix + "/bin/" MORLINTA_SHARE_FROM_BIN "/").lexically_normal().string(),
       fs::path(prefix + "/bin/" MORLINTA_LIB_FROM_BIN "/").lexically_normal().string()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.exe);
    platform::set_executable_path_for_test(r.exe);
    EXPECT_EQ(platform::shipped_folder(), r.shipped);
    EXPECT_EQ(platform::shipped_library_folder(), r.library);
  }
}

// The first start copies what an earlier version kept beside the program, once, and only into a
// folder that has none of it; the old files stay.
TEST(ProgramFolder, FirstStartTakesOverTheOldFilesOnce) {
  struct Row {
    const char* case_name;
    bool named;                                  // MORLINTA_HOME names the folder
    std::map<std::string, std::string> before;   // already in the user folder
    std::map<std::string, std::string> after;
  } rows[] = {
      {"fresh", false, {}, {{"mln.ini", "old settings"}, {"bm.bmp", "old picture"}}},
      {"has some", false, {{"vrib.ini", "mine"}}, {{"vrib.ini", "mine"}}},
      {"named", true, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.case_name);
    support::TempDir tmp;
    Environment env;
    const fs::path user = tmp.path() / "data/morlinta";
    env.set("MORLINTA_HOME", r.named ? user.c_str() : nullptr);
    env.set("XDG_DATA_HOME", tmp.file("data").c_str());
    platform::set_executable_path_for_test(tmp.file("build/morlinta"));
    for (const auto& [name, text] : std::map<std::string, std::string>{
             {"mln.ini", "old settings"}, {"bm.bmp", "old picture"}, {"wavedata.tmp", "work"}})
      write(tmp.path() / "build" / name, text);
    for (const auto& [name, text] : r.before) write(user / name, text);

    platform::prepare_program_folder(kOld);
    std::map<std::string, std::string> found;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(user, ec)) found[f.path().filename().string()] = read(f.path());
    EXPECT_EQ(found, r.after);
    EXPECT_EQ(fs::is_directory(user), !r.named);
    if (!r.named && r.before.empty()) {
      struct stat st {};
      ASSERT_EQ(::stat(user.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      // A second start leaves the user's own files as they are.
      write(user / "mln.ini", "new settings");
      fs::remove(user / "bm.bmp");
      platform::prepare_program_folder(kOld);
      EXPECT_EQ(read(user / "mln.ini"), "new settings");
      EXPECT_FALSE(fs::exists(user / "bm.bmp"));
    }
    EXPECT_EQ(read(tmp.path() / "build/mln.ini"), "old settings");
  }
}
