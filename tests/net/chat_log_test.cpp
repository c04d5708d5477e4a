// The chat log page: IRC style bytes to spans, the page head, the entries and the chat texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/create_forms.h"
#include "net/chat/chat_markup.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace {
// Table test in which each row's input must give exactly the markup beside it. The inputs are
// split into adjacent literals wherever a digit or a letter from a to f follows a control byte,
// because a C++ hex escape takes in every hex digit after it: "\x03" "4" is two characters,
// "\x034" would be one.
TEST(ChatMarkup, StyleAndColourBytes) {
  // The rows fix the limits of colour parsing. At most two digits are read, so 123ab gives colour
  // 12 and the text 3ab. A leading zero is dropped, 99 opens no span, and spans still open at the
  // end of the text are closed there.
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {
      {"\x02x\x02y", "<span class=\"bld\">x</span>y"},
      {"\x03" "4,1hi\x03ok", "<span class=\"s4\"><span class=\"b1\">hi</span></span>ok"},
      // Bold ends inside a colour: every span closes and the colour reopens with both spans.
      {"\x03" "4,1a\x02" "b\x02" "c",
       "<span class=\"s4\"><span class=\"b1\">a<span class=\"bld\">b</span></span></span>"
       "<span class=\"s4\"><span class=\"b1\">c</span></span>"},
      {"\x03" "123ab", "<span class=\"s12\">3ab</span>"},
      {"\x03" "99ab", "ab"},
      {"\x03" "04x", "<span class=\"s4\">x</span>"},
      // A later colour with a text colour only keeps the background; so does one after byte 15.
      {"\x03" "4,1a\x03" "7b", "<span class=\"s4\"><span class=\"b1\">a</span></span><span class=\"s7\"><span class=\"b1\">b</span></span>"},
      {"\x03" "4,1a\x0f" "b\x03" "7c", "<span class=\"s4\"><span class=\"b1\">a</span></span>b<span class=\"s7\"><span class=\"b1\">c</span></span>"},
      {"\x12r\x12s\x15u\x15\x09i\x09", "<span class=\"s1\"><span class=\"b0\">r</span></span>s<span class=\"und\">u</span><span class=\"ita\">i</span>"},
      {"ring\x07 \x01VERSION\x01", "ring VERSION"},
      {"<script>&amp;", "&lt;script&gt;&amp;amp;"},
      {"\x02" "bold unclosed", "<span class=\"bld\">bold unclosed</span>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(net::chat_markup(r.in), r.out);
  }
}

// The head is one string for each line, so a line added or removed in the style sheet shifts every
// index below it. The distances fit rules of three lines: from .s0 at 32 to .b0 at 80 there are 48
// lines, room for 16 colours, and the same again up to .bld at 128.
TEST(ChatMarkup, HeadAndEntries) {
  const std::vector<std::string> black = net::chat_log_head("Courier New", "16", true);
  ASSERT_EQ(black.size(), 140u);
  EXPECT_EQ(black[0], "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD html 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
  EXPECT_EQ(black[9], "font-family: Courier New;");
  EXPECT_EQ(black[10], "font-size: 16px;");
  EXPECT_EQ(black[11], "color: #BBBBBB;");
  EXPECT_EQ(black[29], "color: #FFFF00;");
  EXPECT_EQ(black[32], ".s0 {");
  EXPECT_EQ(black[78], "color: #D2D2D2;");
  EXPECT_EQ(black[80], ".b0 {");
  EXPECT_EQ(black[128], ".bld {");
  EXPECT_EQ(black[138], "</style>");
  EXPECT_EQ(black[139], "<body bgcolor=\"#000000\">");
  const std::vector<std::string> white = net::chat_log_head("Arial", "14", false);
  EXPECT_EQ(white[11], "color: #111111;");
  EXPECT_EQ(white[139], "<body bgcolor=\"#FFFFFF\">");

  // The number picks the span's class, and a number without a class gives an empty string instead
  // of an unstyled entry.
  EXPECT_EQ(net::chat_entry("hi", -3, "12:00:01"), "<br/><span class=\"Tavik\">(12:00:01) hi</span>");
  EXPECT_EQ(net::chat_entry("hi", -2, "1"), "<br/><span class=\"System\">(1) hi</span>");
  EXPECT_EQ(net::chat_entry("hi", 1, "1"), "");
}

class ChatLogPage : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    app::create_forms();
    Unit28::ircfont = "Courier New";
    Unit28::ircsize = "16";
    Unit28::showchat = 1;
  }
  // Undoes what the tests change on the forms: one chooses the white background, and several leave
  // the reload timer running.
  void TearDown() override {
    Form30->RadioButton1->Checked = true;
    Form28->SendTim->Enabled = false;
  }
  support::TempProgramFolder folder;
};

TEST_F(ChatLogPage, EntriesAreAppendedIn1251AfterANewHead) {
  Form28->ChatLog("Привет <b>"_a, 0);
  Form28->ChatLog("skipped", 5);   // no such class: nothing written, the timer still runs
  EXPECT_TRUE(Form28->SendTim->Enabled);
  Form28->ChatLog("\x02" "x", -1);
  const std::string page = support::read_file(folder.file("chat.htm"));
  const std::size_t body = page.find("<body bgcolor=\"#000000\">\r\n");
  ASSERT_NE(body, std::string::npos);
  // 26 is the length of the body line searched for above, 24 characters and its CR LF, so entries
  // begins at the first entry.
  const std::string entries = page.substr(body + 26);
  const std::string cyrillic = "\xcf\xf0\xe8\xe2\xe5\xf2";   // the greeting in code page 1251
  const std::size_t first = entries.find(std::string(") ").append(cyrillic).append(" &lt;b&gt;</span>\r\n"));   // not +: GCC 12 warns falsely
  // rfind with position 0 only tries the start of the string, so this checks that the page's first
  // entry directly follows the head.
  EXPECT_EQ(entries.rfind("<br/><span class=\"Normal\">(", 0), 0u) << entries;
  EXPECT_NE(first, std::string::npos) << entries;
  EXPECT_NE(entries.find("<br/><span class=\"Status\">("), std::string::npos);
  EXPECT_EQ(entries.find("skipped"), std::string::npos);
  // Two closing spans: the bold left open in the text is closed before the entry's own span ends.
  EXPECT_NE(entries.find(") <span class=\"bld\">x</span></span>\r\n"), std::string::npos);

  // A deleted log with the white background chosen starts again with the white head.
  std::filesystem::remove(folder.file("chat.htm"));
  Form30->RadioButton2->Checked = true;
  Form28->ChatLog("again", -3);
  const std::string white = support::read_file(folder.file("chat.htm"));
  EXPECT_NE(white.find("<body bgcolor=\"#FFFFFF\">\r\n"), std::string::npos);
  EXPECT_NE(white.find("color: #111111;\r\n"), std::string::npos);
  // Nothing of the removed log comes back. The pattern takes in the bracket before the time, so it
  // matches an entry and not just the class name.
  EXPECT_EQ(white.find("Normal\">("), std::string::npos);
}

// The size to keep counts the head too. The last entry is 12 bytes with its CR LF, so head plus 12
// still holds it and head plus 11 leaves the head alone.
TEST(ChatMarkup, TrimmingDropsTheOldestWholeEntriesAndKeepsTheHead) {
  const std::string head = "<html>\r\n<style>\r\n<body bgcolor=\"#000000\">\r\n";
  const std::string page = head + "<br/>one\r\n<br/>two\r\n<br/>three\r\n";
  struct Row {
    std::size_t keep;
    std::string out;
  } rows[] = {
      {page.size(), page},
      {page.size() - 1, head + "<br/>two\r\n<br/>three\r\n"},
      {head.size() + 12, head + "<br/>three\r\n"},
      {head.size() + 11, head},
      {0, head},   // the head stays whatever the size
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keep);
    EXPECT_EQ(net::trim_chat_log(page, r.keep), r.out);
  }
  // Without a body line there is no head to keep, and the oldest lines go until the last 3 bytes
  // fit.
  EXPECT_EQ(net::trim_chat_log("no head\r\nx\r\n", 3), "x\r\n");
}

// The filler alone comes to 1.6 million bytes, and the missing entry 0 shows that trimming took
// place. The lower bound catches a trim that throws away too much.
TEST_F(ChatLogPage, AFloodKeepsTheLogWithinItsLimitWithTheNewestEntries) {
  const std::string filler(200, 'x');
  int n = 0;
  for (; n < 8000; ++n) Form28->ChatLog(AnsiString("entry " + std::to_string(n) + " " + filler), 0);
  const std::string page = support::read_file(folder.file("chat.htm"));
  EXPECT_LE(page.size(), net::kChatLogLimit);
  EXPECT_GE(page.size(), net::kChatLogKeep / 2);
  EXPECT_EQ(page.rfind("<!DOCTYPE", 0), 0u);
  // An entry's opening tag right after the body line shows that the cut fell between entries.
  const std::size_t body = page.find("<body bgcolor=\"#000000\">\r\n<br/><span class=\"Normal\">(");
  EXPECT_NE(body, std::string::npos);
  EXPECT_EQ(page.find(") entry 0 "), std::string::npos);
  EXPECT_NE(page.find(") entry " + std::to_string(n - 1) + " " + filler + "</span>\r\n"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 9), "</span>\r\n");
}

TEST_F(ChatLogPage, TheReloadTimerStopsAfterOneTick) {
  Form28->ChatLog("one", 0);
  Form28->ChatLog("two", 0);
  EXPECT_TRUE(Form28->SendTim->Enabled);
  EXPECT_EQ(int(Form28->SendTim->Interval), 500);
  // The handler is called directly, so the test need not wait out the 500 ms interval.
  Form28->SendTimTimer(Form28->SendTim);
  EXPECT_FALSE(Form28->SendTim->Enabled);
  Unit28::showchat = 0;
  Form28->ChatLog("three", 0);
  Form28->SendTimTimer(Form28->SendTim);
  EXPECT_FALSE(Form28->SendTim->Enabled);
}

TEST(ChatTexts, BothLanguagesAndTheHelpCount) {
  struct Row {
    int lang, id;
    AnsiString text;
  } rows[] = {{1, 1, "Connection error"}, {0, 1, "Ошибка соединения"_a}, {1, 11, " channel is not found =("},
              {0, 91, "Полноэкранный"_a}, {1, 87, "IRC"}, {1, 56, "starts from \"irc.\""}};
  for (const Row& r : rows) {
    Lg::CurLang = r.lang;
    // The preset value shows whether TVX wrote anything: an unknown id such as 92 leaves the
    // string as it was.
    AnsiString s = "kept";
    Lg::TVX(r.id, s);
    EXPECT_EQ(s, r.text) << r.id;
  }
  AnsiString s = "kept";
  Lg::TVX(92, s);
  EXPECT_EQ(s, "kept");
  // Index -1 asks for the number of help lines, returned as text. With 26 lines the last index is
  // 25.
  Lg::TVXC(-1, s);
  EXPECT_EQ(s, "26");
  Lg::CurLang = 1;
  Lg::TVXC(25, s);
  EXPECT_EQ(s, "/RC - re-connect to server");
  // Index 26 is one past the end, so s still holds the line that index 25 put there.
  Lg::TVXC(26, s);
  EXPECT_EQ(s, "/RC - re-connect to server");
  // The language is global, so it is set back for tests that run later in the same process.
  Lg::CurLang = Lg2::CurLang = 1;
}
}  // namespace
