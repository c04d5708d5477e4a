// End to end: the real program starts with a fresh program folder, shows its main window and
// ends with exit code 0 when that window is closed.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>

#include "support/program_folder_guard.h"

TEST(ProgramEntry, StartsShowsTheMainWindowAndEndsWhenItCloses) {
  const char* binary = std::getenv("MORLINTA_BINARY");
  if (!binary || !*binary) GTEST_SKIP() << "MORLINTA_BINARY is not set (run under ctest)";
  support::TempProgramFolder home;
  const QString ready = QString::fromStdString(home.file("ready"));
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MORLINTA_HOME", QString::fromStdString(home.path()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("MORLINTA_TEST_READY", ready);
  // The start-up window runs; the first-start language question is answered English, the
  // quick course of a first run closes with OK, and the exit question is answered OK (Yes).
  env.insert("MORLINTA_SCRIPTED_MODALS", "-,7,1,1");
  program.setProcessEnvironment(env);
  program.setProgram(QString::fromLocal8Bit(binary));
  program.start();
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(support::pump_until([&] { return QFile::exists(ready) || program.state() == QProcess::NotRunning; }, 30000))
      << "the program did not come up";
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  QFile caption(ready);
  ASSERT_TRUE(caption.open(QIODevice::ReadOnly));
  // The start-up sequence has run: the title holds a tip, the settings file was created.
  EXPECT_EQ(caption.readAll().toStdString().rfind("Tip: ", 0), 0u);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(home.file("mln.ini"))));
  program.terminate();   // SIGTERM: closes the main window like its close button
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}
