// The bookmark file and the bookmarks page made from it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/create_forms.h"
#include "app/form4.h"
#include "net/form28.h"
#include "platform/base/program_folder.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace {
// The tests drive two steps that share oxa.ini in the program folder: Form4->CheckOxaIni() creates
// it with default bookmarks if absent, and Form28->ConvertToHtm() turns its pairs of lines, title
// then address, into oxasites.htm. Both outputs depend on the static Lg::CurLang, so tests that
// compare language-dependent text set it first.
class OxaPages : public testing::Test {
protected:
  void SetUp() override { app::create_forms(); }
  // The language is static and outlives the fixture, so it is put back to 1 for the next test.
  void TearDown() override { Lg::CurLang = Lg2::CurLang = 1; }
  // Built with the fixture, before SetUp runs, and new for each test, so no oxa.ini or page
  // carries over.
  support::TempProgramFolder folder;
};

TEST_F(OxaPages, BookmarkFileIsMadeOnlyWhenMissing) {
  Lg::CurLang = 1;
  Form4->CheckOxaIni();
  EXPECT_EQ(support::read_file(folder.file("oxa.ini")),
            "Druvelmont Studios\r\nhttps://www.example.org/?lang=en\r\nDruvelmont Forum\r\nhttps://forum.example.org/\r\n");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next call.
  std::ofstream(folder.file("oxa.ini"), std::ios::binary | std::ios::trunc) << "mine\r\n";
  Form4->CheckOxaIni();
  EXPECT_EQ(support::read_file(folder.file("oxa.ini")), "mine\r\n");

  // An existing file is left alone, so it must go before the other language's defaults can be
  // written.
  std::filesystem::remove(folder.file("oxa.ini"));
  Lg::CurLang = 0;
  Form4->CheckOxaIni();
  // The title takes 18 bytes plus CRLF, so the address starts at offset 20; its 24 characters plus
  // CRLF make 26. Language 0 has no "?lang=en".
  EXPECT_EQ(support::read_file(folder.file("oxa.ini")).substr(20, 26), "https://www.example.org/\r\n");

  // The subfolder does not exist, so creating the file in it fails.
  platform::set_program_folder_for_test(folder.file("missing/"));
  EXPECT_THROW(Form4->CheckOxaIni(), EFCreateError);
}

TEST_F(OxaPages, BookmarksPageListsTheEntriesWithTheirMarkupEscaped) {
  Lg::CurLang = 1;
  Form28->ConvertToHtm();
  EXPECT_FALSE(std::filesystem::exists(folder.file("oxasites.htm")));   // no bookmark file, no page

  std::ofstream(folder.file("oxa.ini"), std::ios::binary) << "A <b> & \"c\"\r\nhttp://x.example.org/?a=1&b=2\r\nOdd one\r\n";
  Form28->ConvertToHtm();
  const std::string page = support::read_file(folder.file("oxasites.htm"));
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string l; std::getline(in, l);) {
    // getline removes only the LF, so a CR must remain on each line.
    ASSERT_EQ(l.back(), '\r');
    lines.push_back(l.substr(0, l.size() - 1));
  }
  // An assertion, because the indexes below reach 34.
  ASSERT_EQ(lines.size(), 35u);   // 29 of the head, hint, heading, two entries, two closing
  EXPECT_EQ(lines[2], "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
  EXPECT_EQ(lines[16], "font-size: 18px;");
  EXPECT_EQ(lines[28], "<body bgcolor=\"#000000\">");
  EXPECT_EQ(lines[29], "<span class=\"Normal\">Edit \"Oxa.ini\" bookmarks-file (after editing - please call \"Bookmarks\" "
                       "to update)</span><br/><a href=\"file://" + folder.path() + "oxa.ini\">Edit</a><br/><br/>");
  EXPECT_EQ(lines[30], "<span class=\"Hdr\">Bookmarks</span><br/><br/>");
  EXPECT_EQ(lines[31], "<span class=\"Normal\">1. A &lt;b&gt; &amp; &quot;c&quot;</span><br/>"
                       "<a href=\"http://x.example.org/?a=1&amp;b=2\">http://x.example.org/?a=1&amp;b=2</a><br/><br/>");
  // A last title without an address still gets an entry, with an empty link.
  EXPECT_EQ(lines[32], "<span class=\"Normal\">2. Odd one</span><br/><a href=\"\"></a><br/><br/>");
  EXPECT_EQ(lines[34], "</html>");
}

// Made anew at every start, the page is written only when it would change: the same bookmarks
// leave the file untouched, another language or bookmark rewrites it.
TEST_F(OxaPages, BookmarksPageIsWrittenOnlyWhenItChanges) {
  namespace fs = std::filesystem;
  Lg::CurLang = 1;
  std::ofstream(folder.file("oxa.ini"), std::ios::binary) << "One\r\nhttp://one.example.org/\r\n";
  Form28->ConvertToHtm();
  const std::string page = folder.file("oxasites.htm");
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // Backdating by a day makes a rewrite visible even with coarse file times; the time is read back
  // in case the file system rounds it.
  const auto stamp = [&] {
    fs::last_write_time(page, long_ago);
    return fs::last_write_time(page);
  };
  const auto before = stamp();
  Form28->ConvertToHtm();
  EXPECT_EQ(fs::last_write_time(page), before);
  const std::string english = support::read_file(page);

  Lg::CurLang = 0;
  Form28->ConvertToHtm();
  EXPECT_NE(support::read_file(page), english);
  // The language change has just rewritten the page, so it is backdated again; otherwise the time
  // would differ from before even without another write.
  stamp();
  std::ofstream(folder.file("oxa.ini"), std::ios::binary | std::ios::app) << "Two\r\nhttp://two.example.org/\r\n";
  Form28->ConvertToHtm();
  EXPECT_NE(fs::last_write_time(page), before);
  EXPECT_NE(support::read_file(page).find("two.example.org"), std::string::npos);
}

TEST_F(OxaPages, OnlyAddressesThatOpenAPageBecomeLinks) {
  std::ofstream(folder.file("oxa.ini"), std::ios::binary)
      << "s\r\njavascript:alert(1)\r\nd\r\ndata:text/html,<b>x</b>\r\nu\r\nHTTPS://A.example.org/\r\n"
         "f\r\nftp://f.example.org/x\r\nl\r\nfile:///tmp/a.htm\r\n";
  Form28->ConvertToHtm();
  const std::string page = support::read_file(folder.file("oxasites.htm"));
  // Addresses are given as they appear in the page, already escaped. The upper-case HTTPS row
  // shows that the scheme is matched regardless of case and the address keeps its spelling.
  const std::pair<const char*, bool> rows[] = {
      {"javascript:alert(1)", false}, {"data:text/html,&lt;b&gt;x&lt;/b&gt;", false}, {"HTTPS://A.example.org/", true},
      {"ftp://f.example.org/x", true}, {"file:///tmp/a.htm", true}};
  for (const auto& [address, link] : rows) {
    SCOPED_TRACE(address);
    const std::string a = address;
    EXPECT_EQ(page.find("<a href=\"" + a + "\">" + a + "</a>") != std::string::npos, link);
    // A refused address must still appear as plain text, so dropping the entry fails too.
    EXPECT_EQ(page.find("<span class=\"Normal\">" + a + "</span>") != std::string::npos, !link);
  }
}
}  // namespace
