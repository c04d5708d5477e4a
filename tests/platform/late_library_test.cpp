// Libraries loaded on first use: found in the program's own folder alone, and a missing module
// or function is an answer with its reason, never a crash.
#include "platform/base/late_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/program_folder.h"
#include "platform/net/web_engine.h"
#include "support/temp_files.h"

TEST(LateLibrary, AMissingModuleOrFunctionGivesTheReason) {
  std::string error;
  EXPECT_EQ(platform::late_module("no_such_module", &error), nullptr);
  EXPECT_NE(error.find("no_such_module.so"), std::string::npos) << error;

  error.clear();
  void* module = platform::late_module("webengine", &error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_EQ(platform::late_module("webengine"), module);   // loaded once
  platform::MakeWebEngine make = nullptr;
  EXPECT_TRUE(platform::late_bind(module, platform::kMakeWebEngine, make, &error)) << error;
  EXPECT_NE(make, nullptr);

  void (*none)() = nullptr;
  error.clear();
  EXPECT_FALSE(platform::late_bind(module, "no_such_function", none, &error));
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(error.find("no_such_function"), std::string::npos);
}

// A program moved or installed elsewhere takes its modules from its own folder only: a broken or
// missing one there is said with its path, never replaced by the build's (which has both).
TEST(LateLibrary, AMovedProgramLoadsOnlyItsOwnModules) {
  const support::TempDir moved;
  std::filesystem::create_directories(moved.path() / "modules");
  std::ofstream(moved.path() / "modules" / "http.so") << std::string(256, 'x');   // no library
  platform::set_executable_path_for_test(moved.file("morlinta"));
  std::string broken, missing;
  void* const http = platform::late_module("http", &broken);
  void* const gsm = platform::late_module("gsm", &missing);
  platform::set_executable_path_for_test("");
  EXPECT_EQ(http, nullptr);
  EXPECT_NE(broken.find(moved.file("modules/http.so")), std::string::npos) << broken;
  EXPECT_NE(broken.find("ELF"), std::string::npos) << broken;   // the loader's own words
  EXPECT_EQ(gsm, nullptr);
  EXPECT_EQ(missing, moved.file("modules/gsm.so") + ": no such file");
}
