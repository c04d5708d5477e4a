// Test entry for every suite: one application (offscreen in ctest) for the whole run.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cstdlib>

#include "platform/forms.h"

namespace {
// The offscreen platform cannot raise windows and says so for every shown form: not news.
void quiet_messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support raise()"))) return;
  qt_message_output(type, context, message);
}
}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(quiet_messages);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A pinned locale, whatever the machine's: numbers shown follow it (the application sets the
  // C library's from it too). MORLINTA_TEST_LOCALE picks another one for a run.
  const char* locale = std::getenv("MORLINTA_TEST_LOCALE");
  setenv("LC_ALL", locale && *locale ? locale : "C.UTF-8", 1);
  platform::start_application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
