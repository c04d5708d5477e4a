// Help pages, the maker's page and the launchers of the other tools: what each prepares before
// its window shows, and the command-line tool keys that reach them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "app/form4.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/net/web_view.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "support/dialog_answers.h"
#include "support/program_folder_guard.h"
#include "tools/form37.h"
#include "platform/image.h"
#include "ui/form29.h"
#include "ui/lg.h"

namespace {
class Launchers : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    // The opener is replaced by one that records the target and reports success, so no test starts
    // a real browser. It captures the fixture, so TearDown has to remove it before the fixture is
    // gone.
    platform::set_shell_open_for_test([this](const AnsiString& t) {
      opened.push_back(t.ToUtf8());
      return true;
    });
    program_args.clear();
  }
  void TearDown() override {
    platform::set_shell_open_for_test({});
    program_args.clear();
    // The windows are global and stay alive between tests, so the full-screen option and the
    // border it changes are put back here.
    Form28->BorderStyle = bsSizeable;
    Form1->OxaTavik1->Checked = false;
  }

  // Queues an answer for the next modal window that records which window it was.
  void expect_modal(TForm** shown, const std::function<void()>& also = {}) {
    platform::ModalAnswer a;
    a.action = [shown, also] {
      // Runs while the window is being shown, the only time it can be found by its modal state.
      // `shown` points into the calling test and has to live until the launcher returns.
      for (TForm* f : Application->forms())
        if (f->Modal()) *shown = f;
      if (also) also();
    };
    // Cancel closes the window once the action has run, so the launcher's call comes back to the
    // test.
    a.result = mrCancel;
    platform::queue_modal_answer(a);
  }

  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  std::vector<std::string> opened;
};

TEST_F(Launchers, HelpOpensThePagesBelowTheProgramFolderInTheCurrentLanguage) {
  Unit1::helppath = "/opt/mv/";
  struct Case {
    int lang;
    TMenuItem* item;
    const char* page;
  } cases[] = {
      {1, Form1->N40, "/opt/mv/help/en/index.htm"},
      {1, Form1->N37, "/opt/mv/help/en/welcome.htm"},
      {0, Form1->N40, "/opt/mv/help/ru/index.htm"},
      {0, Form1->N37, "/opt/mv/help/ru/welcome.htm"},
  };
  for (const Case& c : cases) {
    Lg::CurLang = Lg2::CurLang = c.lang;
    // Emptied before each click, so that a size of 1 proves this item opened exactly one page.
    opened.clear();
    c.item->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], c.page);
  }
  // The help icon and the help button on the main window open the welcome page too.
  Lg::CurLang = Lg2::CurLang = 1;
  opened.clear();
  ASSERT_NE(Form1->Image14, nullptr);
  // The handlers are called directly, with the control as sender, as the window system would do on
  // a click.
  Form1->Image14->OnClick(Form1->Image14);
  Form1->Panel1->OnMouseDown(Form1->Panel1, mbLeft, TShiftState(), 3, 3);
  EXPECT_EQ(opened, (std::vector<std::string>{"/opt/mv/help/en/welcome.htm", "/opt/mv/help/en/welcome.htm"}));
  opened.clear();
  Form1->MLN1->Click();
  ASSERT_EQ(opened.size(), 1u);
  // Finding the text at position 0 is a test for the start only; the rest of the target is left
  // open.
  EXPECT_EQ(opened[0].rfind("https://www.example.org/", 0), 0u);
}

TEST_F(Launchers, HelpWithNoDesktopOpenerTellsTheUserWhereThePageIs) {
  Unit1::helppath = "/opt/mv/";
  // An opener that reports failure forces the fallback, a message that names the page's place. The
  // fixture's recording opener is not in use in this test.
  platform::set_shell_open_for_test([](const AnsiString&) { return false; });
  for (int lang : {0, 1}) {
    Lg::CurLang = Lg2::CurLang = lang;
    AnsiString seen;
    support::answer_message(&seen);
    Form1->N40->Click();
    // An empty queue proves that the message was really shown and took its answer.
    EXPECT_EQ(platform::queued_modal_answers(), 0);
    const std::string text = seen.ToUtf8();
    EXPECT_NE(text.find("/opt/mv/help/"), std::string::npos) << text;
    EXPECT_NE(text.find(lang == 0 ? "справки" : "help page"), std::string::npos) << text;
  }
}

TEST_F(Launchers, EveryHelpPageLiesNextToTheBuiltProgram) {
  // The built program's place comes from the environment. Without it there is no folder to look
  // in, so the test is skipped and does not fail.
  const char* binary = std::getenv("MORLINTA_BINARY");
  if (!binary || !*binary) GTEST_SKIP() << "MORLINTA_BINARY is not set (run under ctest)";
  const std::filesystem::path help = std::filesystem::path(binary).parent_path() / "help";
  for (int lang : {0, 1}) {
    Lg::CurLang = lang;
    for (int row = 0; row <= 3; ++row) {
      AnsiString page;
      Lg::HLP(row, page);
      // The page name is appended as plain text to a folder without a trailing slash, so it has to
      // bring its own leading one.
      EXPECT_TRUE(std::filesystem::is_regular_file(help.string() + page.ToUtf8())) << page.ToUtf8();
    }
  }
}

TEST_F(Launchers, SoundEditorShowsWithTheSoundCaptionAndZoomLine) {
  Unit31::zoom1 = 4;
  Unit31::zoom2 = 1;
  TForm* shown = nullptr;
  expect_modal(&shown);
  Form1->Wubra1->Click();
  EXPECT_EQ(shown, Form31.get());
  // No sound yet in this run: the first show makes one second of silence.
  EXPECT_EQ(AnsiString(Form31->Label1->Caption), " (Mono 11025 Hz 8 bit)");
  EXPECT_EQ(AnsiString(Form31->Label3->Caption), "Zoom: 4/1");
  // Later tests open the sound editor again. Dropping the work files and setting firstshow makes
  // their first show start afresh, as in a new run.
  sound::release_work_files();
  Unit31::zoom1 = 1;
  Unit31::firstshow = true;
}

TEST_F(Launchers, BrowserRunsWithTheCrashTrapInBrowserModeAndFullScreenWhenAsked) {
  Form1->OxaTavik1->Click();
  EXPECT_EQ(Form28->BorderStyle, bsNone);
  // Leftovers of an earlier browser session. The launcher has to reset all three, which the checks
  // after the window closes confirm.
  Unit28::mainmode = 1;
  Unit28::cspd = 5;
  Unit4::wasbr = true;
  bool browser_mode = false;
  TForm* shown = nullptr;
  // The flag is sampled while the browser is open, because it is already off again when the click
  // returns.
  expect_modal(&shown, [&browser_mode] { browser_mode = Unit4::skipexcepts; });
  Form1->N73->Click();
  EXPECT_EQ(shown, Form28.get());
  EXPECT_TRUE(browser_mode);
  EXPECT_FALSE(Unit4::skipexcepts);
  EXPECT_EQ(AnsiString(Form28->Caption), "-= Oxa =-");
  EXPECT_EQ(Form28->Left, 0);
  EXPECT_EQ(Form28->Top, 0);
  EXPECT_EQ(Form28->Width, Screen->Width);
  EXPECT_EQ(Unit28::mainmode, 0);
  EXPECT_EQ(Unit28::cspd, 0);
  EXPECT_FALSE(Unit4::wasbr);
  EXPECT_FALSE(Form28->Timer3->Enabled);

  // The menu item is a switch, so a second click brings back the normal border.
  Form1->OxaTavik1->Click();
  EXPECT_EQ(Form28->BorderStyle, bsSizeable);
}

TEST_F(Launchers, OpenFileInBrowserCancelledDoesNothing) {
  // Only the file dialog gets an answer. Result 0 cancels it, and the command must end there
  // without entering browser mode.
  platform::queue_modal_result(0);   // the file dialog
  Form1->Oxa1->Click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(Unit4::skipexcepts);

  platform::ModalAnswer file;
  file.result = 1;
  file.file_name = folder.file("page.htm");   // a file the dialog found
  std::ofstream(file.file_name) << "<html></html>";
  // Answers are used in the order they are queued, so the file dialog's has to come before the
  // browser window's.
  platform::queue_modal_answer(file);
  TForm* shown = nullptr;
  expect_modal(&shown);
  Form1->Oxa1->Click();
  EXPECT_EQ(shown, Form28.get());
}

TEST_F(Launchers, ChatSettingsFollowTheFullScreenOption) {
  // Going from on to off also shows that the second opening does not keep the radio button of the
  // first.
  for (bool full : {true, false}) {
    Form1->OxaTavik1->Checked = full;
    TForm* shown = nullptr;
    expect_modal(&shown);
    Form1->IRC1->Click();
    EXPECT_EQ(shown, Form30.get());
    EXPECT_EQ(Form30->RadioButton4->Checked, full);
    EXPECT_EQ(Form30->RadioButton3->Checked, !full);
  }
}

TEST_F(Launchers, ModalToolWindowsAndSilentMode) {
  struct Case {
    TMenuItem* item;
    TForm* window;
  } cases[] = {{Form1->N149, Form37}, {Form1->N98, Form29}};
  for (const Case& c : cases) {
    TForm* shown = nullptr;
    expect_modal(&shown);
    c.item->Click();
    EXPECT_EQ(shown, c.window);
  }
  // The option reaches the browser's control too, for its next load.
  const bool was = Form1->loginIEOxa1->Checked;
  // Two clicks flip the option and flip it back, so the shared windows end in the state they
  // started in, whatever that was.
  Form1->loginIEOxa1->Click();
  EXPECT_EQ(Unit28::csilent, !was);
  EXPECT_EQ(Unit28::wb->silent(), !was);
  Form1->loginIEOxa1->Click();
  EXPECT_EQ(Unit28::csilent, was);
  EXPECT_EQ(Unit28::wb->silent(), was);
}

TEST_F(Launchers, ToolKeysOfTheCommandLineOpenTheirTools) {
  // `moved` tells whether the main window is put out of sight while the tool runs. The last case
  // is an ordinary file name, which must open no tool and leave the window where it is.
  struct Case {
    const char* key;
    TForm* window;
    bool moved;
  } cases[] = {{"-oxa", Form28, true}, {"-tavik", Form30, true}, {"-wubra", Form31, false}, {"picture.bmp", nullptr, false}};
  for (const Case& c : cases) {
    program_args = {c.key};
    Form1->Left = 100;
    // Both timers are set running in each round, so that the checks see what the handler itself
    // switched off.
    Form1->Timer1->Enabled = true;
    Form1->Timer5->Enabled = true;
    TForm* shown = nullptr;
    // The key is dropped before the window closes: closing it in a "-oxa" or "-tavik" run ends
    // the program, which this test leaves to the end-to-end test.
    if (c.window) expect_modal(&shown, [] { program_args.clear(); });
    // The timer handler is called directly instead of waiting for the interval. It works once and
    // turns its own timer off.
    Form1->Timer5Timer(Form1->Timer5);
    EXPECT_FALSE(Form1->Timer5->Enabled) << c.key;
    EXPECT_EQ(shown, c.window) << c.key;
    // A moved window lies wholly left of the screen: with a width of 800 its left edge would be at
    // -810.
    EXPECT_EQ(Form1->Left, c.moved ? -Form1->Width - 10 : 100) << c.key;
    // Timer1 goes on only when no tool was opened.
    EXPECT_EQ(Form1->Timer1->Enabled, c.window == nullptr) << c.key;
    EXPECT_EQ(answers.remaining(), 0);
  }
  // Puts the shared main window back on the screen and the sound editor back to its first-show
  // state for later tests.
  Form1->Left = 0;
  sound::release_work_files();
  Unit31::firstshow = true;
}
}  // namespace
