// The crash trap: the map lookup, the crash window reached from the test failure, its ways
// out, and the address-lookup test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/crash_map.h"
#include "app/create_forms.h"
#include "app/form19.h"
#include "app/form4.h"
#include "app/restart.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/form28.h"
#include "platform/bitmap.h"
#include "platform/base/program_folder.h"
#include "platform/edits.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/own_process.h"
#include "support/temp_files.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
// A map of two modules: code of "one" at 0x100..0x1FF, of "two" at 0x200..0x2FF.
const char kMap[] =
    "\r\n Start         Length     Name                   Class\r\n"
    " 0001:00000100 00000200H .text                  CODE\r\n\r\n"
    "Detailed map of segments\r\n\r\n"
    " 0001:00000100 00000100 C=CODE     S=.text    G=(none)   M=one ACBP=A9\r\n"
    " 0001:00000200 00000100 C=CODE     S=.text    G=(none)   M=two ACBP=A9\r\n\r\n"
    "  Address         Publics by Name\r\n\r\n"
    " 0001:00000100       alpha\r\n"
    " 0001:00000240       beta\r\n"
    " 0001:00000220       gamma\r\n\r\n"
    "  Address         Publics by Value\r\n\r\n"
    " 0001:00000100       alpha\r\n"
    " 0001:00000220       gamma\r\n"
    " 0001:00000240       beta\r\n\r\n"
    "Line numbers for two(two.cpp) segment .text\r\n\r\n"
    "    10 0001:00000200    11 0001:00000220    12 0001:00000240\r\n"
    "    13 0001:00000250\r\n\r\n";

app::MapLookup lookup(const std::string& map, std::uint32_t f) {
  std::istringstream in(map);
  return app::lookup_map(in, f);
}

TEST(CrashMap, NamesSegmentSymbolAndLine) {
  struct Row {
    std::uint32_t f;
    const char* address;
    const char* pbn;
    const char* pbv;
  };
  const char* seg = "0001:00000200 00000100 C=CODE     S=.text    G=(none)   M=two ACBP=A9";
  const Row rows[] = {
      {0x248, "Address: 00000248/Module: two/Line: 12", "PBN: 0001:00000240       beta",
       "PBV: 0001:00000240       beta"},
      // At a symbol's first byte the symbol before it counts: only offsets below the fault.
      {0x240, "Address: 00000240/Module: two/Line: 11", "PBN: 0001:00000220       gamma",
       "PBV: 0001:00000220       gamma"},
      {0x200, "Address: 00000200/Module: two/Line: ", "PBN: 0001:00000100       alpha",
       "PBV: 0001:00000100       alpha"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.f);
    const app::MapLookup m = lookup(kMap, r.f);
    EXPECT_EQ(m.end, app::MapLookup::End::Done);
    EXPECT_EQ(m.lines, (std::vector<std::string>{seg, r.address, r.pbn, r.pbv}));
  }
}

TEST(CrashMap, ErrorsEndTheLookup) {
  // A module without line numbers names the header it looked for.
  const app::MapLookup one = lookup(kMap, 0x180);
  EXPECT_EQ(one.end, app::MapLookup::End::ModuleNotFound);
  EXPECT_EQ(one.missing_header, "Line numbers for one(one.cpp) segment .text");
  ASSERT_EQ(one.lines.size(), 1u);

  EXPECT_EQ(lookup("foreign file\r\n", 0x180).end, app::MapLookup::End::MapError);
  std::string bad = kMap;
  bad.replace(bad.find("00000240       beta"), 8, "0000024Z");
  EXPECT_EQ(lookup(bad, 0x248).end, app::MapLookup::End::MapError);
  // Cut before the publics: the segment line stays, the error follows it.
  const std::string cut(kMap, std::string(kMap).find("  Address"));
  const app::MapLookup c = lookup(cut, 0x248);
  EXPECT_EQ(c.end, app::MapLookup::End::MapError);
  EXPECT_EQ(c.lines.size(), 1u);
}

class RecordingStarter : public app::ProcessStarter {
public:
  explicit RecordingStarter(std::vector<std::vector<std::string>>* calls) : m_calls(calls) {}
  bool start(const std::string& program, const std::vector<std::string>& args) override {
    std::vector<std::string> call{program};
    call.insert(call.end(), args.begin(), args.end());
    m_calls->push_back(call);
    return true;
  }
private:
  std::vector<std::vector<std::string>>* m_calls;
};

std::vector<std::string> report_lines() {
  std::vector<std::string> out;
  TStrings* l = Form19->RichEdit1->Lines;
  for (int i = 0; i < l->Count; ++i) out.push_back(l->Strings[i].get().ToUtf8());
  return out;
}

std::string own_executable() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Every window exists once per test process; the ways out that end the application run in a
// process of their own.
class CrashWindow : public testing::Test {
protected:
  void SetUp() override {
    if (!Form1) app::create_forms();
    Form4->FormCreate(Form4);   // installs the handler, as at start-up
    Lg::CurLang = Lg2::CurLang = 1;
    app::set_process_starter_for_test(std::make_unique<RecordingStarter>(&started));
  }
  void TearDown() override {
    app::set_process_starter_for_test(nullptr);
    platform::set_executable_path_for_test("");
  }

  void use_own_map() {
    const std::string map = own_executable() + ".map";
    ASSERT_TRUE(std::filesystem::exists(map)) << "the build writes " << map;
    std::filesystem::copy_file(map, folder.file("morlinta.map"));
  }
  // Clicks the test-crash item; the box is answered with OK and the crash window with action.
  void test_crash(const std::function<void()>& in_window) {
    platform::ModalAnswer box;
    box.action = [this] { box_text = Form12->Label1->Caption; };
    box.result = 1;
    platform::queue_modal_answer(box);
    platform::ModalAnswer window;
    window.action = in_window;
    platform::queue_modal_answer(window);
    Form1->N53->Click();
  }

  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  std::vector<std::vector<std::string>> started;
  AnsiString box_text;
};

TEST_F(CrashWindow, TestCrashShowsBoxAndWindowAndSkipGoesOn) {
  // No map in the program folder: the one the build wrote beside the executable is read.
  ASSERT_FALSE(std::filesystem::exists(folder.file("morlinta.map")));
  TBitmap* bm = Unit1::bm;
  ASSERT_NE(bm, nullptr);
  bm->Canvas->Pixels[1][1] = RGB(10, 20, 30);
  Unit1::lockd = true;
  std::vector<std::string> report;
  AnsiString caption;
  int first_shown = -1;
  test_crash([&] {
    report = report_lines();
    caption = Form19->Caption;
    // The report shows from its first line, not scrolled to its last.
    QWidget* w = Form19->RichEdit1->widget();
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    if (!area) area = w->findChild<QAbstractScrollArea*>();
    if (area) first_shown = area->verticalScrollBar()->value();
    EXPECT_TRUE(Form19->Timer1->Enabled);
    Form19->Panel4Click(Form19->Panel4);
  });
  EXPECT_EQ(answers.remaining(), 0);
  const std::string address = AnsiString(Form19->Edit1->Text).ToUtf8();
  ASSERT_EQ(address.size(), 8u);
  // Message, class of the sender the platform names, address.
  EXPECT_EQ(box_text.ToUtf8().rfind("Division by zero/", 0), 0u) << box_text.ToUtf8();
  EXPECT_EQ(box_text.ToUtf8().substr(box_text.Length() - 9), "/" + address);
  EXPECT_EQ(caption, "Wow wow wow!");
  EXPECT_EQ(first_shown, 0);
  ASSERT_GE(report.size(), 5u);
  EXPECT_EQ(report[0].rfind("MLN", 0), 0u);
  EXPECT_EQ(report[1], box_text.ToUtf8());
  EXPECT_NE(report[2].find("M=src/app/crash_commands "), std::string::npos) << report[2];
  EXPECT_NE(report[3].find("/Module: src/app/crash_commands/Line: 21"), std::string::npos) << report[3];
  EXPECT_NE(report[4].find("TForm1::Button1Click(TObject*)"), std::string::npos) << report[4];
  // Skip: the program goes on with the picture as it was and the canvas unlocked.
  EXPECT_FALSE(Application->Terminated());
  EXPECT_FALSE(Unit1::lockd);
  EXPECT_FALSE(Form19->Timer1->Enabled);
  EXPECT_EQ(Unit1::bm, bm);
  EXPECT_EQ(bm->Canvas->Pixels[1][1], RGB(10, 20, 30));
}

TEST_F(CrashWindow, WithoutMapTheReportSaysSo) {
  // An executable with no map beside it, and none in the program folder; then a pipe under the
  // map's name there, which is never opened (its open waited for a writer: no crash window).
  platform::set_executable_path_for_test(folder.file("morlinta"));
  for (const bool pipe_there : {false, true}) {
    SCOPED_TRACE(pipe_there ? "a pipe as the map" : "no map");
    std::unique_ptr<support::NamedPipe> pipe;
    if (pipe_there) pipe = std::make_unique<support::NamedPipe>(folder.file("morlinta.map"));
    std::vector<std::string> report;
    const auto crash = [&] {
      test_crash([&] {
        report = report_lines();
        Form19->Panel4Click(Form19->Panel4);
      });
    };
    if (pipe) EXPECT_FALSE(pipe->opened_by(crash));
    else crash();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[2], "MAP loading error");
  }
}

TEST_F(CrashWindow, ExitSavesSessionAndSettings) {
  support::in_own_process([this] {
    test_crash([] { Form19->Panel3Click(Form19->Panel3); });
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(std::filesystem::exists(folder.file("bm.bmp")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("mln.ini")));
    EXPECT_TRUE(started.empty());
  });
}

TEST_F(CrashWindow, RestartSavesAndStartsOwnProgramWithR) {
  support::in_own_process([this] {
    test_crash([] { Form19->Panel2Click(Form19->Panel2); });
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(std::filesystem::exists(folder.file("bm.bmp")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("mln.ini")));
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{own_executable(), "/r"}}));
  });
}

TEST_F(CrashWindow, SafeRestartWritesOnlyTheSession) {
  support::in_own_process([this] {
    Form1->N114->Click();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(std::filesystem::exists(folder.file("bm.bmp")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("mln.ini")));
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{own_executable(), "/r"}}));
  });
}

// Outside a test that puts in its own starter, the restart starts nothing and fails the test
// that reached it: no test can leave a program running behind it.
TEST(CrashRestart, ATestStartsNoProgramThroughTheRealStarter) {
  static bool started = true;
  EXPECT_NONFATAL_FAILURE(started = app::start_own_program_restoring(), "a test would have started");
  EXPECT_FALSE(started);
}

TEST_F(CrashWindow, KeysActOnlyWhenTheyWentDownInTheWindow) {
  Form19->Timer1->Enabled = true;
  Form19->ModalResult = mrNone;
  WORD space = 32;
  Unit19::lp = 27;   // Escape went down in the window, Space did not
  Form19->FormKeyUp(Form19, space, TShiftState());
  EXPECT_EQ(int(Form19->ModalResult), mrNone);
  Form19->FormKeyDown(Form19, space, TShiftState());
  Form19->FormKeyUp(Form19, space, TShiftState());
  EXPECT_EQ(int(Form19->ModalResult), mrOk);
  EXPECT_FALSE(Application->Terminated());
}

// ">>" starts the lookup test; its exception reports the typed address without the box.
TEST_F(CrashWindow, LookupOfTypedAddress) {
  use_own_map();
  struct Row {
    const char* typed;
    std::string third;   // start of the report's third line
  };
  std::ifstream map(folder.file("morlinta.map"));
  std::string line, button1;
  while (std::getline(map, line)) {
    if (line.find("TForm1::Button1Click(TObject*)") != std::string::npos) button1 = line.substr(6, 8);
  }
  ASSERT_EQ(button1.size(), 8u);
  const std::string inside = app::hex8(app::kCodeOrigin + std::uint32_t(std::stoul(button1, nullptr, 16)) + 1);
  const Row rows[] = {
      {"300000", "Error address outside of MLN memory area"},
      {"xyz", "MAP loading error"},
      {inside.c_str(), "0001:"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    Form19->Edit1->Text = r.typed;
    Form19->Panel5Click(Form19->Panel5);
    ASSERT_TRUE(Form1->Timer3->Enabled);
    std::vector<std::string> report;
    platform::ModalAnswer window;
    window.action = [&] {
      report = report_lines();
      Form19->Panel4Click(Form19->Panel4);
    };
    platform::queue_modal_answer(window);
    platform::fire(Form1->Timer3->OnTimer, Form1->Timer3);
    EXPECT_FALSE(Form1->Timer3->Enabled);
    EXPECT_FALSE(Unit1::userexcept);
    EXPECT_EQ(answers.remaining(), 0);   // no message box took an answer
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[1], std::string("Test/") + r.typed);
    EXPECT_EQ(report[2].rfind(r.third, 0), 0u) << report[2];
  }
}
}  // namespace

TEST_F(CrashWindow, FailureWhileTheBrowserRunsWritesTheErrorPageAndKeepsTheBrowser) {
  const AnsiString address = "http://a.example.org/?q=<b>&x";
  platform::ModalAnswer run;
  run.action = [&] {
    EXPECT_TRUE(Unit4::skipexcepts);
    Form28->Edit1->Text = address;
    Exception e("Flash plug-in failed");
    Form4->AppException(Form28, &e);
    // Still the same run, still in browser mode, the address back in its field.
    EXPECT_TRUE(Form28->Modal());
    EXPECT_TRUE(Unit4::skipexcepts);
    EXPECT_EQ(AnsiString(Form28->Edit1->Text), address);
    // The rebuild stopped the hotkeys; they run again: Ctrl+M switches the keyboard mouse on.
    EXPECT_TRUE(Form28->Timer3->Enabled);
    Unit28::frmactive = true;
    for (bool held : {true, false}) {
      platform::set_key_held_for_test(VK_CONTROL, held);
      platform::set_key_held_for_test('M', held);
      platform::fire(Form28->Timer3->OnTimer, Form28->Timer3);
    }
    EXPECT_TRUE(Unit28::mousmode);
    Unit28::frmactive = false;
  };
  platform::queue_modal_answer(run);
  Form1->N73->Click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(Form19->Visible);   // neither the message box nor the crash window
  EXPECT_FALSE(Unit4::skipexcepts);
  EXPECT_EQ(Unit4::lastm, "Flash plug-in failed");
  EXPECT_EQ(Unit28::nas, address);
  EXPECT_TRUE(Unit28::na);
  const std::string html = support::read_file(folder.file("error.htm"));
  EXPECT_NE(html.find("<span class=\"Hdr\">Fatal error</span><br/><br/>\r\n"
                      "<span class=\"Normalr\">Flash plug-in failed</span><br/><br/>\r\n"
                      "<a href=\"http://a.example.org/?q=&lt;b&gt;&amp;x\">http://a.example.org/?q=&lt;b&gt;&amp;x</a>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<br/><br/>Try to update"), std::string::npos) << html;   // the FLASH hint
  EXPECT_EQ(html.substr(html.size() - 18), "</body>\r\n</html>\r\n");
  Unit28::na = false;
}
