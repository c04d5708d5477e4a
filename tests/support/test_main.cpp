// Test entry for every suite: one application (offscreen in ctest) for the whole run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/forms.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::start_application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
