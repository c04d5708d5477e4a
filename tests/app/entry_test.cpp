// End to end: the real program starts with a fresh program folder, shows its main window and
// ends with exit code 0 when that window is closed.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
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
  // quick course of a first run closes with OK.
  env.insert("MORLINTA_SCRIPTED_MODALS", "-,7,1");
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
  program.terminate();   // SIGTERM: ends through the exit routine, without its question
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

// A picture named in letters code page 1251 lacks opens from the command line, the title names
// it, and SIGTERM (a desktop logging out) saves the session with that picture, asking nothing.
TEST(ProgramEntry, OpensANameInAnyLettersAndSigtermSavesTheSession) {
  const char* binary = std::getenv("MORLINTA_BINARY");
  if (!binary || !*binary) GTEST_SKIP() << "MORLINTA_BINARY is not set (run under ctest)";
  support::TempProgramFolder home;
  const QString picture = QString::fromStdString(home.file("")) + QString::fromUtf8("рисунок 名前.png");
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(QColor(10, 200, 30));
  img.setPixelColor(2, 1, QColor(250, 5, 99));
  ASSERT_TRUE(img.save(picture, "PNG"));
  const QString ready = QString::fromStdString(home.file("ready"));
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MORLINTA_HOME", QString::fromStdString(home.path()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("MORLINTA_TEST_READY", ready);
  // Start-up window, language question (English), quick course OK; nothing after that.
  env.insert("MORLINTA_SCRIPTED_MODALS", "-,7,1");
  program.setProcessEnvironment(env);
  program.setProgram(QString::fromLocal8Bit(binary));
  program.setArguments({picture});
  program.start();
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(support::pump_until([&] { return QFile::exists(ready) || program.state() == QProcess::NotRunning; }, 30000));
  ASSERT_EQ(program.state(), QProcess::Running);
  QFile caption(ready);
  ASSERT_TRUE(caption.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(caption.readAll()).contains(QString::fromUtf8("рисунок 名前.png")));
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(30000)) << "SIGTERM must not wait on a question";
  EXPECT_EQ(program.exitCode(), 0);
  const QImage saved(QString::fromStdString(home.file("bm.bmp")));
  ASSERT_EQ(saved.size(), QSize(3, 2));
  EXPECT_EQ(saved.pixelColor(0, 0), QColor(10, 200, 30));
  EXPECT_EQ(saved.pixelColor(2, 1), QColor(250, 5, 99));
}
