// File names and operations, random numbers, the clipboard's text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/clipboard.h"
#include "platform/sysutils.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"

// Checks the platform's file name splitting, file operations, random numbers, clipboard text,
// desktop opener and system message language. The file tests each work in a temporary folder of
// their own and compare the disk with what the call returned. The opener and language tests change
// state of the whole process, PATH and the locale, which a fixture and a guard object put back
// afterwards.
TEST(FileNames, PartsOfAName) {
  struct Row { const char* name; const char* path; const char* file; const char* ext; const char* changed; };
  // The extension starts at the last dot of the last part: "pic.tar.gz" gives ".gz", while the dot
  // in "/home/u.v/pic" belongs to the folder and gives none. With no extension to replace, the new
  // one is appended, so "/" becomes "/.png".
  const Row rows[] = {
      {"/home/u/pic.bmp", "/home/u/", "pic.bmp", ".bmp", "/home/u/pic.png"},
      {"/home/u.v/pic", "/home/u.v/", "pic", "", "/home/u.v/pic.png"},
      {"pic.tar.gz", "", "pic.tar.gz", ".gz", "pic.tar.png"},
      {"/", "/", "", "", "/.png"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ExtractFilePath(r.name), r.path);
    EXPECT_EQ(ExtractFileName(r.name), r.file);
    EXPECT_EQ(ExtractFileExt(r.name), r.ext);
    EXPECT_EQ(ChangeFileExt(r.name, ".png"), r.changed);
  }
  // Unlike ExtractFilePath, this drops the slash at the end.
  EXPECT_EQ(ExtractFileDir("/home/u/pic.bmp"), "/home/u");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp"), "/tmp/");
}

TEST(Files, RenameRefusesToReplaceAndNamesResolveWithoutCase) {
  support::TempProgramFolder folder;
  const AnsiString dir = AnsiString::FromUtf8(folder.path());
  std::ofstream(folder.file("pairl.png")) << "a";
  std::ofstream(folder.file("other.png")) << "b";
  EXPECT_TRUE(FileExists(dir + "pairl.png"));
  EXPECT_FALSE(FileExists(dir));
  EXPECT_TRUE(DirectoryExists(dir));
  // POSIX rename would silently replace the target, so the refusal has to come from RenameFile
  // itself; the source must then still be there.
  EXPECT_FALSE(RenameFile(dir + "other.png", dir + "pairl.png"));
  EXPECT_TRUE(FileExists(dir + "other.png"));
  EXPECT_TRUE(RenameFile(dir + "other.png", dir + "Кадр.png"_a));
  EXPECT_TRUE(FileExists(dir + "Кадр.png"_a));
  // A name that differs only in case comes back as the disk spells it, Cyrillic letters included.
  // One that matches nothing comes back unchanged.
  EXPECT_EQ(platform::resolve_case(dir + "pairL.PNG"), dir + "pairl.png");
  EXPECT_EQ(platform::resolve_case(dir + "КАДР.PNG"_a), dir + "Кадр.png"_a);
  EXPECT_EQ(platform::resolve_case(dir + "missing.png"), dir + "missing.png");
  // Neither "a" nor "a/b" exists yet, so one call has to make all three levels.
  EXPECT_TRUE(ForceDirectories(dir + "a/b/c"));
  EXPECT_TRUE(DeleteFile(dir + "pairl.png"));
  EXPECT_FALSE(DeleteFile(dir + "pairl.png"));
}

namespace {
// Reads the raw bytes. A file that can't be opened gives an empty string, the same as an empty
// file.
std::string content_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(Files, RenameKeepsEvenADanglingLinkAndCopyReplacesOnlyWhenAsked) {
  support::TempProgramFolder folder;
  const AnsiString dir = AnsiString::FromUtf8(folder.path());
  std::ofstream(folder.file("a.bmp")) << "a";
  std::ofstream(folder.file("b.bmp")) << "bb";
  // A name that exists only as a link to nothing is still taken.
  std::filesystem::create_symlink(folder.file("nowhere"), folder.file("link.bmp"));
  // An existence check that follows links would take link.bmp for a free name, and the rename
  // would then replace the link.
  EXPECT_FALSE(RenameFile(dir + "a.bmp", dir + "link.bmp"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.bmp")));
  EXPECT_EQ(content_of(folder.file("a.bmp")), "a");

  // The last argument set to true means fail when the target exists; false allows replacing it.
  EXPECT_FALSE(CopyFile(dir + "a.bmp", dir + "b.bmp", true));
  EXPECT_EQ(content_of(folder.file("b.bmp")), "bb");
  EXPECT_TRUE(CopyFile(dir + "a.bmp", dir + "b.bmp", false));
  // The old content was longer, two bytes against one, so this also shows that nothing of it is
  // left behind the new.
  EXPECT_EQ(content_of(folder.file("b.bmp")), "a");
  EXPECT_TRUE(CopyFile(dir + "a.bmp", dir + "Копия.bmp"_a, true));
  EXPECT_EQ(content_of(folder.file("Копия.bmp")), "a");
  // Opening the target for writing first would empty the source here, as both are one file. The
  // copy must fail with the content kept.
  EXPECT_FALSE(CopyFile(dir + "a.bmp", dir + "a.bmp", false));
  EXPECT_EQ(content_of(folder.file("a.bmp")), "a");
  // A failed copy must not leave an empty target behind.
  EXPECT_FALSE(CopyFile(dir + "missing.bmp", dir + "c.bmp", false));
  EXPECT_FALSE(FileExists(dir + "c.bmp"));
}

TEST(Files, AFolderListsItsFilesByNameWithoutSubFolders) {
  support::TempProgramFolder folder;
  const AnsiString dir = AnsiString::FromUtf8(folder.path());
  for (const char* n : {"c.jpg", "B.txt", "a.jpg", "Яблоко.jpg"}) std::ofstream(folder.file(n)) << "x";
  std::filesystem::create_directory(folder.file("sub"));
  const std::vector<AnsiString> names = platform::folder_file_names(dir);
  // The order ignores case: by plain byte values "B.txt" would come before "a.jpg". The folder
  // "sub" is left out.
  const std::vector<AnsiString> want = {"a.jpg", "B.txt", "c.jpg", "Яблоко.jpg"_a};
  EXPECT_EQ(names, want);
  EXPECT_TRUE(platform::folder_file_names(dir + "missing/").empty());
}

TEST(RandomNumbers, StayInTheirRangesAndRepeatWithASeed) {
  platform::seed_random_for_test(7);
  int first[5];
  for (int& v : first) v = Random(10);
  platform::seed_random_for_test(7);
  // The same seed must give the same five numbers, so nothing may draw between the seeding and
  // this loop.
  for (int v : first) EXPECT_EQ(Random(10), v);
  for (int i = 0; i < 1000; ++i) {
    const int n = Random(3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    const double d = Random();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  // An empty range gives 0; there is no number below 0 to draw.
  EXPECT_EQ(Random(0), 0);
}

TEST(ClipboardText, RoundTripsCodePageText) {
  Clipboard()->AsText = "Привет, 1.5"_a;
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard()->AsText, "Привет, 1.5"_a);
}

// The desktop's opener, as the PATH finds it: a script that ends with the given code, or none.
class DesktopOpener : public testing::Test {
protected:
  // The value is copied because the pointer from getenv may not survive the later setenv.
  void SetUp() override { m_path = std::getenv("PATH") ? std::getenv("PATH") : ""; }
  void TearDown() override { setenv("PATH", m_path.c_str(), 1); }
  // PATH becomes the temporary folder alone, so the desktop's real xdg-open can't be found and
  // started. The script still runs, as it names its shell by full path and exit is built into it.
  void opener_ends_with(int code) {
    if (code >= 0) {
      const std::string script = dir.file("xdg-open");
      std::ofstream(script) << "#!/bin/sh\nexit " << code << "\n";
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    setenv("PATH", dir.path().c_str(), 1);
  }
  // True when the opener ended and was reported on (the watcher is gone).
  static bool settled() { return qApp->findChildren<QProcess*>().isEmpty(); }
  support::TempDir dir;
  std::string m_path;
};

TEST_F(DesktopOpener, FailureIsReportedOnlyWhenNoOpenerShowsTheDocument) {
  struct Row { int code; bool failed; };   // code -1: no xdg-open at all
  const Row rows[] = {{0, false}, {3, true}, {-1, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    opener_ends_with(r.code);
    int failures = 0;
    platform::shell_open_or("/tmp/page.htm", [&] { ++failures; });
    // The callback holds `failures` by reference, so the row waits until no QProcess is left
    // before it reads the count and lets the variable go.
    ASSERT_TRUE(support::pump_until([&] { return settled(); }, 20000));
    EXPECT_EQ(failures, r.failed ? 1 : 0);
  }
}

namespace {
// The locale's categories and LANGUAGE as a test found them, put back at its end.
class LocaleKept {
public:
  // setlocale with a null pointer only asks for the current name. The names are copied because a
  // later setlocale call may overwrite the returned text.
  LocaleKept()
      : m_messages(std::setlocale(LC_MESSAGES, nullptr)), m_ctype(std::setlocale(LC_CTYPE, nullptr)),
        m_had_language(std::getenv("LANGUAGE") != nullptr), m_language(m_had_language ? std::getenv("LANGUAGE") : "") {
    ::unsetenv("LANGUAGE");   // the user's own preference would come before the interface's
  }
  // Being a destructor, this runs also when a failed ASSERT leaves the test early.
  ~LocaleKept() {
    std::setlocale(LC_MESSAGES, m_messages.c_str());
    std::setlocale(LC_CTYPE, m_ctype.c_str());
    if (m_had_language) ::setenv("LANGUAGE", m_language.c_str(), 1);
  }

private:
  std::string m_messages, m_ctype;
  // Must stay declared before m_language, whose initializer reads it.
  bool m_had_language;
  std::string m_language;
};
}  // namespace

// The reasons the program's messages quote speak the interface's language, not the desktop's:
// English on a Russian desktop, Russian (in UTF-8, even where the desktop sets no character set)
// on an English one, from the C library and from the standard library's error codes alike.
TEST(SystemTexts, TheSystemsReasonsSpeakTheInterfaceLanguage) {
  // Has to come before the first setlocale, or it would keep the test's locale instead of the one
  // it found.
  const LocaleKept kept;
  const bool russian_desktop = std::setlocale(LC_MESSAGES, "ru_RU.UTF-8") != nullptr;
  ASSERT_TRUE(russian_desktop) << "the system has no ru_RU.UTF-8 locale (scripts/test_locale makes it)";
  // Without this check the English expectations below could pass on a system that was speaking
  // English all along.
  ASSERT_STRNE(std::strerror(ENOSPC), "No space left on device");   // the desktop's language at first
  EXPECT_TRUE(platform::set_system_texts_language(1));
  EXPECT_STREQ(std::strerror(ENOSPC), "No space left on device");
  EXPECT_EQ(std::error_code(EACCES, std::system_category()).message(), "Permission denied");

  // The C library converts messages to the character set of LC_CTYPE, and "C" has no Cyrillic
  // letters. The Russian texts below come out whole only if the language call sees to the
  // character set too.
  ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));   // a desktop that sets no locale at all
  EXPECT_TRUE(platform::set_system_texts_language(0));
  EXPECT_STREQ(std::strerror(ENOSPC), "На устройстве не осталось свободного места");
  EXPECT_EQ(std::error_code(EACCES, std::system_category()).message(), "Отказано в доступе");
  // Switching back shows that the Russian texts already looked up are not kept.
  EXPECT_TRUE(platform::set_system_texts_language(1));
  EXPECT_STREQ(std::strerror(ENOSPC), "No space left on device");
}
