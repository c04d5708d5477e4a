// End to end: the real program, started as a user starts it, with a fresh program folder.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <fstream>

#include "platform/streams.h"
#include "support/program_folder_guard.h"
#include "support/program_run.h"

namespace {
// Start-up window, the first start's language question (English), quick course OK.
constexpr const char* kFirstStart = "-,7,1";
// A later start shows only the start-up window.
constexpr const char* kLaterStart = "-";

QString utf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
}  // namespace

TEST(ProgramEntry, StartsShowsTheMainWindowAndEndsWhenItCloses) {
  support::TempProgramFolder home;
  support::ProgramRun program(home.path(), {}, kFirstStart);
  if (!program.binary_known()) GTEST_SKIP() << program.why();
  ASSERT_TRUE(program.started()) << program.why();
  // The start-up sequence has run: the title holds a tip, the settings file was created.
  EXPECT_EQ(program.title().rfind("Tip: ", 0), 0u);
  EXPECT_TRUE(QFile::exists(utf8(home.file("mln.ini"))));
  ASSERT_TRUE(program.terminate());   // SIGTERM: ends through the exit routine, without its question
  EXPECT_EQ(program.exit_code(), 0);
}

// A picture named in letters code page 1251 lacks opens from the command line, the title names
// it, and SIGTERM (a desktop logging out) saves the session with that picture, asking nothing.
// Started again with "/r", the program restores that session (the picture file itself is gone
// by then) and deletes the session files, which the next exit writes anew.
TEST(ProgramEntry, OpensANameInAnyLettersSigtermSavesTheSessionAndSlashRRestoresIt) {
  support::TempProgramFolder home;
  const QString picture = utf8(home.path()) + QString::fromUtf8("рисунок 名前.png");
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(QColor(10, 200, 30));
  img.setPixelColor(2, 1, QColor(250, 5, 99));
  ASSERT_TRUE(img.save(picture, "PNG"));
  const QString session = utf8(home.file("bm.bmp"));
  {
    support::ProgramRun first(home.path(), {picture.toStdString()}, kFirstStart);
    if (!first.binary_known()) GTEST_SKIP() << first.why();
    ASSERT_TRUE(first.started()) << first.why();
    EXPECT_TRUE(utf8(first.title()).contains(QString::fromUtf8("рисунок 名前.png")));
    ASSERT_TRUE(first.terminate()) << "SIGTERM must not wait on a question";
    EXPECT_EQ(first.exit_code(), 0);
    const QImage saved(session);
    ASSERT_EQ(saved.size(), QSize(3, 2));
    EXPECT_EQ(saved.pixelColor(2, 1), QColor(250, 5, 99));
  }
  ASSERT_TRUE(QFile::remove(picture));

  support::ProgramRun second(home.path(), {"/r"}, kLaterStart);
  ASSERT_TRUE(second.started()) << second.why();
  EXPECT_TRUE(support::pump_until([&] { return !QFile::exists(session); }, 20000))
      << "\"/r\" deletes the session files after restoring them";
  ASSERT_TRUE(second.terminate());
  EXPECT_EQ(second.exit_code(), 0);
  const QImage restored(session);
  ASSERT_EQ(restored.size(), QSize(3, 2)) << "the restored picture is saved again at exit";
  EXPECT_EQ(restored.pixelColor(0, 0), QColor(10, 200, 30));
  EXPECT_EQ(restored.pixelColor(2, 1), QColor(250, 5, 99));
}

// Work files that a killed run left behind go when the program starts, before the sound editor
// is ever shown; while another running copy holds the work files' lock, they stay, through that
// start and its exit.
TEST(ProgramEntry, AStartRemovesTheWorkFilesOfAKilledRunUnlessAnotherCopyHoldsThem) {
  support::TempProgramFolder home;
  const char* const left[] = {"wavedata.tmp", "undodata.tmp", "waveclip.new", "wavedata7.tmp", "~empinst.wav"};
  for (const char* name : left) std::ofstream(home.file(name), std::ios::binary) << "killed run";
  std::ofstream(home.file("mine.tmp"), std::ios::binary) << "not a work file";
  const auto present = [&] {
    int n = 0;
    for (const char* name : left) n += QFile::exists(utf8(home.file(name)));
    return n;
  };
  {
    platform::WorkFolderLock other;   // a running copy of the program that uses its sound editor
    ASSERT_TRUE(other.try_lock(home.file("wubra.lock")));
    support::ProgramRun program(home.path(), {}, kFirstStart);
    if (!program.binary_known()) GTEST_SKIP() << program.why();
    ASSERT_TRUE(program.started()) << program.why();
    EXPECT_EQ(present(), 5);
    ASSERT_TRUE(program.terminate());
    EXPECT_EQ(present(), 5);
  }
  support::ProgramRun program(home.path(), {}, kLaterStart);
  ASSERT_TRUE(program.started()) << program.why();
  EXPECT_EQ(present(), 0);
  EXPECT_TRUE(QFile::exists(utf8(home.file("mine.tmp"))));
  ASSERT_TRUE(program.terminate());
}
