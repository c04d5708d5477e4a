// End-to-end runs of the program binary in a fresh program folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/program_folder_guard.h"

namespace {
// Runs the binary with the arguments and scripted modal results; returns its exit code.
int run_binary(const std::string& home, const std::string& args, const std::string& modals) {
  const char* bin = std::getenv("MORLINTA_BINARY");
  if (!bin) return -1;
  const std::string cmd = "MORLINTA_HOME='" + home + "' MORLINTA_SCRIPTED_MODALS='" + modals +
                          "' QT_QPA_PLATFORM=offscreen timeout 60 '" + bin + "' " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(Binary, MusicGeneratorAloneWritesNothing) {
  if (!std::getenv("MORLINTA_BINARY")) GTEST_SKIP() << "MORLINTA_BINARY is not set (run through ctest)";
  support::TempProgramFolder home;
  // The generator window is closed at once (mrCancel); no exit question may follow.
  EXPECT_EQ(run_binary(home.path(), "-vrib", "2"), 0);
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

TEST(Binary, BrowserAndChatRunsEndWhenTheirWindowCloses) {
  if (!std::getenv("MORLINTA_BINARY")) GTEST_SKIP() << "MORLINTA_BINARY is not set (run through ctest)";
  for (const char* key : {"-oxa", "-tavik"}) {
    support::TempProgramFolder home;
    // The start-up window runs, the language question is answered English, the quick course of
    // a first run closes with OK, the tool's window is closed; no exit question may follow, and
    // the exit routine writes the settings.
    EXPECT_EQ(run_binary(home.path(), key, "-,7,1,2"), 0) << key;
    EXPECT_TRUE(std::filesystem::exists(home.file("mln.ini"))) << key;
    EXPECT_TRUE(std::filesystem::exists(home.file("pal256.bmp"))) << key;
  }
}
