// The access-log analyser: line parsing, filters, decoding and escaping as tables; the whole
// command on generated logs, checked against counts that awk, sort and uniq make of the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/access_log.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "platform/sysutils.h"
#include "support/program_folder_guard.h"
#include "ui/form33.h"
#include "ui/lg.h"

namespace {
// Each row cuts the line off at a different place. A field the line doesn't reach comes back
// empty, while a "-" that is present stays "-". The request counts only up to its " HTTP" part, so
// "GET /bare" without one gives an empty request although the date, referrer and agent are still
// read. Blanks around the line don't matter.
TEST(AccessLog, LinesGiveTheirFieldsAsFarAsTheyReach) {
  const struct {
    const char* line;
    const char* date;
    const char* request;
    const char* referrer;
    const char* agent;
  } rows[] = {
      {R"L(1.2.3.4 - - [10/Jul/2013:13:55:36 +0400] "GET /index.htm HTTP/1.1" 200 123 "http://r.example.org/" "Mozilla/5.0 (X11)")L",
       "10/Jul/2013", "GET /index.htm", "http://r.example.org/", "Mozilla/5.0 (X11)"},
      {R"L(  1.2.3.4 - - [11/Jul/2013:00:00:00 +0000] "GET /bare" 404 0 "-" "-"  )L", "11/Jul/2013", "", "-", "-"},
      {R"L(1.2.3.4 - - [12/Jul/2013:00:00:00 +0000] "POST /f HTTP/1.0" 200 5)L", "12/Jul/2013", "POST /f", "", ""},
      {R"L(1.2.3.4 - - [13/Jul/2013:01:02:03 +0000])L", "13/Jul/2013", "", "", ""},
      {"1.2.3.4 - -", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    const net::AccessLogFields f = net::parse_access_line(r.line);
    EXPECT_EQ(f.date, r.date);
    EXPECT_EQ(f.request, r.request);
    EXPECT_EQ(f.referrer, r.referrer);
    EXPECT_EQ(f.agent, r.agent);
  }
}

// A bar ends a piece rather than separating two, so "abc|" gives one filter, "||" gives two empty
// ones and an empty text gives none.
TEST(AccessLog, FiltersSplitUpperCasedAndMatchWithoutCase) {
  using V = std::vector<std::string>;
  EXPECT_EQ(net::split_log_filters("myfile.zip|10/jul"), (V{"MYFILE.ZIP", "10/JUL"}));
  EXPECT_EQ(net::split_log_filters("abc|"), (V{"ABC"}));
  EXPECT_EQ(net::split_log_filters("||"), (V{"", ""}));
  EXPECT_EQ(net::split_log_filters(""), V{});
  EXPECT_EQ(net::split_log_filters("\xE0\xE1\xE2"), (V{"\xC0\xC1\xC2"}));   // 1251 letters too
  // 150 pieces, p0 to p149, go in and only the first 100 are kept, so the last one is P99.
  std::string many;
  for (int i = 0; i < 150; ++i) many += "p" + std::to_string(i) + "|";
  const V hundred = net::split_log_filters(many);
  ASSERT_EQ(hundred.size(), 100u);
  EXPECT_EQ(hundred.back(), "P99");

  // The filters are given in upper case, as the splitter returns them, and the line is matched
  // whatever its case. Every filter has to occur: "JUL" is missing from the second line, so it
  // fails although "A.ZIP" is there. An empty filter matches no line, whereas an empty list lets
  // every line through.
  EXPECT_TRUE(net::log_line_passes("get /A.zip 10/Jul", V{"A.ZIP", "10/JUL"}));
  EXPECT_FALSE(net::log_line_passes("get /A.zip", {"A.ZIP", "JUL"}));
  EXPECT_FALSE(net::log_line_passes("anything", {""}));
  EXPECT_TRUE(net::log_line_passes("anything", {}));
}

// Escaped UTF-8 pairs end up as single 1251 bytes: %D0%9F becomes CF. Only 0-9 and A-F count as
// hex digits, and a digit whose partner is not one stands for its own value, so "%4" gives 04 and
// not 40. The row for "x%" builds its expected string with a length because the result ends in a
// zero byte, where a plain literal would stop.
TEST(AccessLog, DecodingHexAndEscaping) {
  const struct {
    std::string in, out;
  } rows[] = {{"%41", "A"},          {"%D0%9F", "\xCF"},         {"a+b", "a b"},
              {"%d0%9f", "\x09"},    {"x%", std::string("x\0", 2)}, {"%4", "\x04"},
              {"%3Cscript%3E", "<script>"}, {"%E2%82%AC", "?\xAC"}, {"plain", "plain"}};
  for (const auto& r : rows) EXPECT_EQ(net::decode_url_text(r.in), r.out) << r.in;
  const struct {
    char a, b;
    int v;
  } hex[] = {{'4', '1', 0x41}, {'F', 'F', 255}, {'G', '1', 1}, {'4', 'g', 4}, {'f', 'f', 0}, {'\0', '\0', 0}};
  for (const auto& h : hex) EXPECT_EQ(net::hex_pair_to_byte(h.a, h.b), h.v) << h.a << h.b;
  // The ampersand of an entity already in the text is escaped again, so the reader sees the text
  // exactly as it was; double quotes are left alone.
  EXPECT_EQ(net::escape_html("<b>&amp;\"x\"</b>"), "&lt;b&gt;&amp;amp;\"x\"&lt;/b&gt;");
}

// Texts are tallied by exact case, so "get /a" is an entry of its own. After rate() the entries
// run from the highest count down, and equal counts keep the order of first appearance: "GET /a"
// before "GET /b" at 2, then the three single ones.
TEST(AccessLog, RatingIsStableAndTalliesAreExact) {
  net::LogTally t;
  for (const char* s : {"GET /a", "get /a", "GET /b", "GET /a", "GET /c", "GET /b", "GET /d"}) t.add(s);
  t.rate();
  std::vector<std::pair<std::string, std::int64_t>> got;
  for (const auto& e : t.entries()) got.emplace_back(e.text, e.count);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::int64_t>>{
                     {"GET /a", 2}, {"GET /b", 2}, {"get /a", 1}, {"GET /c", 1}, {"GET /d", 1}}));
}

// The rows of one table of the report: (count, entry as written).
std::vector<std::pair<std::int64_t, std::string>> table_rows(const std::string& report, const std::string& anchor) {
  std::vector<std::pair<std::int64_t, std::string>> rows;
  std::size_t at = report.find("<a name=\"" + anchor + "\"");
  if (at == std::string::npos) return rows;
  // The first table end after the anchor bounds the search, so that rows of the following tables
  // are not taken for this one's.
  const std::size_t end = report.find("</table>", at);
  // The colour is left open because it alternates from row to row; the width alone marks a count
  // cell.
  const std::string cell = "<td width=\"150\" bgcolor=\"";
  while ((at = report.find(cell, at)) != std::string::npos && at < end) {
    at = report.find('>', at) + 1;
    const std::size_t close = report.find("</td>", at);
    const std::int64_t count = std::stoll(report.substr(at, close - at));
    // Five is the length of the closing cell tag, so the search starts behind it and finds the end
    // of the next cell's opening tag.
    at = report.find('>', close + 5) + 1;
    const std::size_t stop = report.find("</td>", at);
    std::string text = report.substr(at, stop - at);
    // An entry with escapes is followed by its decoded form, which is cut off here. Without that
    // mark, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find("<br/><br/><span class=\"Mark\">"));
    rows.emplace_back(count, text);
    at = stop;
  }
  return rows;
}

// Runs the real menu command with its dialogs answered from a queue. The shell-open hook records
// the report's path instead of launching a browser. It captures the fixture, so TearDown has to
// remove it before the fixture is gone.
class AccessLogCommand : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    platform::set_shell_open_for_test([this](const AnsiString& target) {
      opened = target.ToUtf8();
      return true;
    });
  }
  void TearDown() override {
    platform::set_shell_open_for_test(nullptr);
    // The command stores its last filter in a global, which would otherwise carry over into the
    // next test.
    Unit1::lastfilt = "";
  }
  // Runs the command on the log with the filter (nullptr: the filter dialog is cancelled).
  std::string analyse(const std::string& log_path, const char* filter) {
    // The answers are queued in the order in which the command opens its dialogs: first the log
    // file, then the filter.
    platform::ModalAnswer open;
    open.result = 1;
    open.file_name = log_path;
    platform::queue_modal_answer(open);
    platform::ModalAnswer input;
    if (filter) input.action = [filter] { Form33->RichEdit1->Text = AnsiString(filter); };
    input.result = filter ? mrOk : mrCancel;
    platform::queue_modal_answer(input);
    Form1->RAW1->Click();
    // Both dialogs must have appeared; an answer left over would go to some later dialog.
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(opened, folder.file("rawlog.htm"));
    return support::read_file(folder.file("rawlog.htm"));
  }
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  std::string opened;
};

// A log whose requests, referrers and agents repeat with skewed frequencies and whose days
// advance through the file.
std::string generated_log(int lines) {
  std::string log;
  // A fixed seed, with unsigned arithmetic that wraps at 32 bits. The order in which operands of
  // one expression draw their numbers is up to the compiler, so expected counts have to be taken
  // from the written file, not stored in the test.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  for (int i = 0; i < lines; ++i) {
    const int day = 1 + i * 10 / lines;
    // The product of two draws favours small numbers and gives 0 whenever either is 0; the largest
    // is 96 * 12 / 7 = 164. Numbers divisible by 5, page0 among them, get a query with escapes.
    const int req = int(next() % 97) * int(next() % 13) / 7;
    log += "10.0.0." + std::to_string(next() % 250) + " - - [" + (day < 10 ? "0" : "") + std::to_string(day) +
           "/Jul/2013:12:" + std::to_string(10 + next() % 50) + ":00 +0400] \"GET /page" + std::to_string(req) +
           (req % 5 == 0 ? "?q=%D0%9F%41" : "") + " HTTP/1.1\" 200 " + std::to_string(next() % 9000) +
           " \"http://r" + std::to_string(next() % 31) + ".example.org/\" \"Agent/" + std::to_string(next() % 17) +
           " (test)\"\n";
  }
  return log;
}

TEST_F(AccessLogCommand, GeneratedLogTalliesEqualAnIndependentCount) {
  const std::string path = folder.file("access.log");
  // The temporary stream is closed at the end of this statement, so the log is complete on disk
  // before the command reads it.
  std::ofstream(path, std::ios::binary) << generated_log(50000);
  const std::string report = analyse(path, nullptr);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.find("#found\""), std::string::npos);   // no filters: no found-lines link

  // field: an awk program printing the field of each line; ties are ordered by first appearance.
  const auto oracle = [&](const std::string& field) {
    // Splitting at double quotes makes the request field 2, the referrer field 4 and the agent
    // field 6. The second awk remembers where each text first appeared, and sort uses that
    // position to order equal counts, as the report does.
    const std::string cmd = "awk -F'\"' '" + field + "' '" + path +
                            "' | awk '{ if (!($0 in n)) { order[++k] = $0 } n[$0]++ } "
                            "END { for (i = 1; i <= k; i++) printf \"%d\\t%d\\t%s\\n\", n[order[i]], i, order[i] }'"
                            " | sort -t'\t' -k1,1nr -k2,2n -s";
    std::vector<std::pair<std::int64_t, std::string>> rows;
    std::istringstream in(support::command_output(cmd));
    std::string line;
    while (std::getline(in, line)) {
      // Each output line is count, position and text; the position has served its purpose in
      // sorting and is skipped.
      const std::size_t a = line.find('\t'), b = line.find('\t', a + 1);
      rows.emplace_back(std::stoll(line.substr(0, a)), line.substr(b + 1));
    }
    return rows;
  };
  const auto requests = oracle("{ r = $2; i = index(r, \" HTTP\"); print (i ? substr(r, 1, i - 1) : \"\") }");
  // Guards against a pipeline that prints nothing, which would agree with an empty table.
  ASSERT_GT(requests.size(), 50u);
  EXPECT_EQ(table_rows(report, "downs"), requests);
  EXPECT_EQ(table_rows(report, "refs"), oracle("{ print $4 }"));
  EXPECT_EQ(table_rows(report, "brows"), oracle("{ print $6 }"));
  // Days keep log order, whatever their counts.
  std::vector<std::pair<std::int64_t, std::string>> days;
  // The fourth blank-separated field starts with a bracket and the date, ended by a colon. uniq
  // counts only neighbouring equal lines, which is enough because the days never go back in the
  // log, and it keeps their order.
  std::istringstream in(support::command_output("awk '{ split($4, a, \":\"); print substr(a[1], 2) }' '" + path + "' | uniq -c"));
  std::int64_t n;
  std::string day;
  while (in >> n >> day) days.emplace_back(n, day);
  EXPECT_EQ(days.size(), 10u);
  EXPECT_EQ(table_rows(report, "days"), days);
  // Entries with escapes carry their decoded form.
  EXPECT_NE(report.find("GET /page0?q=%D0%9F%41<br/><br/><span class=\"Mark\">Text: </span>GET /page0?q=\xCF" "A</td>"),
            std::string::npos);
}

TEST_F(AccessLogCommand, FoundLinesHaveDateHeadingsAndTheFilterCanExcludeAll) {
  const std::string path = folder.file("small.log");
  // The lines end in CR LF, a lone CR and a lone LF, and each of them has to end a line. The first
  // has no date or quotes but still matches the filter; the POST line does not.
  std::ofstream(path, std::ios::binary)
      << "short line with get\r\n"
      << R"L(1.1.1.1 - - [01/Jul/2013:00:00:01 +0000] "GET /a HTTP/1.1" 200 1 "-" "A")L" << "\r\n"
      << R"L(1.1.1.1 - - [01/Jul/2013:00:00:02 +0000] "POST /b HTTP/1.1" 200 1 "-" "A")L" << "\r"
      << R"L(1.1.1.1 - - [02/Jul/2013:00:00:03 +0000] "get /a HTTP/1.1" 200 1 "-" "B")L" << "\n";
  const std::string report = analyse(path, "GeT");
  EXPECT_EQ(Unit1::lastfilt, "GeT");
  EXPECT_NE(report.find("<a href=\"#found\"><span class=\"Mark\">Filtered strings</span></a><br/><br/>"), std::string::npos);
  // A heading appears when the date changes, and the numbering starts again at 1 beneath it. The
  // undated line comes before any heading and has number 0.
  const std::string found =
      "<span class=\"Normal\">0) short line with get</span><br/><br/>\r\n"
      "<span class=\"Mark\">01/Jul/2013</span><br/><br/>\r\n"
      "<span class=\"Normal\">1) 1.1.1.1 - - [01/Jul/2013:00:00:01 +0000] \"GET /a HTTP/1.1\" 200 1 \"-\" \"A\"</span><br/><br/>\r\n"
      "<span class=\"Mark\">02/Jul/2013</span><br/><br/>\r\n"
      "<span class=\"Normal\">1) 1.1.1.1 - - [02/Jul/2013:00:00:03 +0000] \"get /a HTTP/1.1\" 200 1 \"-\" \"B\"</span><br/><br/>\r\n";
  EXPECT_NE(report.find(found), std::string::npos) << report;
  using Rows = std::vector<std::pair<std::int64_t, std::string>>;
  // Only lines that pass the filter are tallied, so POST is absent, and the short line counts
  // under an empty entry.
  EXPECT_EQ(table_rows(report, "downs"), (Rows{{1, ""}, {1, "GET /a"}, {1, "get /a"}}));
  EXPECT_EQ(table_rows(report, "days"), (Rows{{1, ""}, {1, "01/Jul/2013"}, {1, "02/Jul/2013"}}));

  // The text splits into "GET" and an empty filter; the empty one matches nothing, so even the GET
  // lines are dropped.
  const std::string none = analyse(path, "GET||");
  for (const char* table : {"downs", "refs", "days", "brows"}) EXPECT_TRUE(table_rows(none, table).empty()) << table;
  EXPECT_EQ(none.find("<span class=\"Normal\">1)L"), std::string::npos);
}

// Markup is planted in the file name, request, referrer, agent and filter, so each path into the
// report is covered.
TEST_F(AccessLogCommand, EverythingFromTheLogAndTheHeaderIsEscaped) {
  const std::string path = folder.file("<b>x.log");
  std::ofstream(path, std::ios::binary)
      << R"L(1.1.1.1 - - [01/Jul/2013:00:00:01 +0000] "GET /%3Cscript%3E HTTP/1.1" 200 1 "<i>ref" "<script>alert(1)</script>")L"
      << "\n";
  // The closing bar adds no empty filter, so the only one is "<I>", which the referrer satisfies.
  // The header still shows the filter as it was typed, bar included.
  const std::string report = analyse(path, "<i>|");
  EXPECT_EQ(report.find("<script"), std::string::npos);
  EXPECT_EQ(report.find("<i>"), std::string::npos);
  EXPECT_EQ(report.find("<b>"), std::string::npos);
  EXPECT_NE(report.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  // The decoded form has to be escaped after decoding: the escapes hide the angle brackets until
  // then, and the opposite order would put a real script tag into the page.
  EXPECT_NE(report.find("GET /%3Cscript%3E<br/><br/><span class=\"Mark\">Text: </span>GET /&lt;script&gt;</td>"),
            std::string::npos);
  EXPECT_NE(report.find("Log analysis for " + folder.file("&lt;b&gt;x.log") + " with request \"&lt;i&gt;|\"</span>"),
            std::string::npos);
  // The head as a browser needs it, and rows alternating their background.
  EXPECT_EQ(report.rfind("<!DOCTYPE html>\r\n<html>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                         "charset=windows-1251\">\r\n<style type=\"text/css\">\r\n<!--\r\nA IMG {\r\n border: none;\r\n}\r\n",
                         0),
            0u);
  EXPECT_NE(report.find("</table>\r\n</div>\r\n<br/>\r\n<a href=\"#uplevel\"><span class=\"Mark\">Jump to up</span></a>"
                        "<br/><br/>\r\n</body>\r\n</html>\r\n"),
            std::string::npos);
}

// Only the file dialog gets an answer, as the command has to end there: no report is written and
// nothing is handed to the shell.
TEST_F(AccessLogCommand, CancelledFileDialogWritesNothing) {
  platform::queue_modal_result(0);
  Form1->RAW1->Click();
  EXPECT_FALSE(std::filesystem::exists(folder.file("rawlog.htm")));
  EXPECT_TRUE(opened.empty());
}
}  // namespace
