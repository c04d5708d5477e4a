// Qt's own dialogs follow the interface language.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/dialogs.h"

TEST(QtLanguage, FileDialogTextsSwitchWithTheInterfaceLanguage) {
  const auto look_in = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
  ASSERT_TRUE(platform::set_qt_language(0)) << "Qt's Russian catalogue is missing (scripts/deps installs it)";
  EXPECT_NE(look_in(), QStringLiteral("Look in:"));
  EXPECT_TRUE(platform::set_qt_language(0));   // twice: still Russian
  EXPECT_NE(look_in(), QStringLiteral("Look in:"));
  EXPECT_TRUE(platform::set_qt_language(1));
  EXPECT_EQ(look_in(), QStringLiteral("Look in:"));
}
