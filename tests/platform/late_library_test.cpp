// Libraries loaded on first use: found beside the program or in the build, and a missing module
// or function is an answer with its reason, never a crash.
#include "platform/base/late_library.h"

#include <gtest/gtest.h>

#include "platform/net/web_engine.h"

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
