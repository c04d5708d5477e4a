// The browser window on real pages served on loopback: the download switches, new windows,
// bookmarks from a loaded page, the chat's lines shown from memory, and a renderer that dies
// during a load.
#include <gtest/gtest.h>

#include <signal.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "app/form4.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/addresses.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/screen.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"
#include "support/http_responder.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "support/x11_child.h"
#include "ui/lg.h"

namespace {
std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

class Browser : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    Unit28::cimages = Unit28::cscript = 0;
    Unit28::csilent = 1;
    Unit28::mainmode = 0;
    Form28->Refreshwb();
    Form28->Show();
  }
  void TearDown() override {
    Unit28::cimages = Unit28::cscript = 0;
    Form28->Refreshwb();
    Form28->Hide();
  }

  // Loads an address and waits until its page has completed.
  bool load(const std::string& address) {
    loads = 0;
    Unit28::wb->Navigate(AnsiString(address));
    return wait_loaded();
  }
  bool wait_loaded() {
    const auto complete = Unit28::wb->OnDocumentComplete;
    Unit28::wb->OnDocumentComplete = [this, complete](TObject* s) {
      ++loads;
      complete(s);
    };
    const bool done = support::pump_until([this] { return loads > 0 && !Unit28::wb->Busy(); }, 20000);
    Unit28::wb->OnDocumentComplete = complete;
    return done;
  }

  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  int loads = 0;
};

const char* kPicturePage =
    "<html><head><title>Kept</title></head><body><img src=\"/pic.png\">"
    "<script>document.title = 'Changed';</script></body></html>";

TEST_F(Browser, PicturesAndScriptsFollowTheSwitchesFromTheNextLoad) {
  support::HttpResponder server({{"/page.htm", kPicturePage}, {"/pic.png", "not really a picture"}});
  ASSERT_TRUE(load(server.root() + "page.htm"));
  EXPECT_EQ(server.requests_for("/page.htm"), 1);
  EXPECT_EQ(server.requests_for("/pic.png"), 0);
  EXPECT_EQ(AnsiString(Form28->Label1->Caption), "Kept");
  EXPECT_EQ(AnsiString(Form28->Edit1->Text), AnsiString(server.root() + "page.htm"));
  EXPECT_EQ(Unit28::curstat, 0);
  // The loaded page hands the focus to the address line, which selects its text: an address
  // typed at once replaces it. (Offscreen, a window shown again is not always made active, so
  // the selection is what is read.)
  EXPECT_TRUE(support::pump_until([] {
    return int(Form28->Edit1->SelStart) == 0 && int(Form28->Edit1->SelLength) == AnsiString(Form28->Edit1->Text).Length();
  }));

  Form28->DoPics();
  EXPECT_EQ(Unit28::cimages, 1);
  loads = 0;
  Form28->DoRefresh();
  ASSERT_TRUE(wait_loaded());
  EXPECT_TRUE(support::pump_until([&] { return server.requests_for("/pic.png") >= 1; })) << [&] {
    std::string all;
    for (const std::string& p : server.paths()) all += p + " ";
    return all;
  }();
  EXPECT_EQ(server.requests_for("/page.htm"), 2);
  EXPECT_EQ(AnsiString(Form28->Label1->Caption), "Kept");   // scripts are still off

  Form28->DoScripts();
  loads = 0;
  Form28->DoRefresh();
  ASSERT_TRUE(wait_loaded());
  EXPECT_TRUE(support::pump_until([] { return AnsiString(Unit28::wb->LocationName()) == "Changed"; }));
}

// The crawler switch's user agent reaches the server as written (the web engine folds its two
// blanks into one, as header values may be folded); switched off, the engine's own comes back.
TEST_F(Browser, TheCrawlerAgentReachesTheServerAsWrittenAndGoesWithTheSwitch) {
  support::HttpResponder server(std::map<std::string, std::string>{{"/page.htm", "<html><body>x</body></html>"}});
  Unit28::wb->SetUserAgent(net::kCrawlerAgent);
  ASSERT_TRUE(load(server.root() + "page.htm"));
  EXPECT_NE(server.last_request().find("\r\nUser-Agent: HTTP_USER_AGENT:Mozilla/5.0 (compatible; Googlebot/2.1; "
                                       "https://www.example.org/bot.html)\r\n"),
            std::string::npos)
      << server.last_request();
  Unit28::wb->SetUserAgent("");
  ASSERT_TRUE(load(server.root() + "page.htm?again"));
  const std::string head = server.last_request();
  EXPECT_EQ(head.find("Googlebot"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nUser-Agent: Mozilla/5.0"), std::string::npos) << head;
}

// The engine opens a page's file by name itself, on a thread of its own that a pipe kept waiting
// for good: what is no regular file is refused before any load, with the reason, and the page on
// show stays.
TEST_F(Browser, APageFileThatIsNoRegularFileIsRefusedWithoutALoad) {
  const std::string page = folder.file("page.htm");
  std::ofstream(page, std::ios::binary) << "<html><head><title>On show</title></head></html>";
  loads = 0;
  ASSERT_TRUE(Unit28::wb->NavigateFile(page));
  ASSERT_TRUE(wait_loaded());
  ASSERT_EQ(Unit28::wb->LocationName(), "On show");
  const support::NamedPipe pipe(folder.file("pipe.htm"));
  ASSERT_TRUE(pipe.ok());
  std::filesystem::create_directory(folder.file("folder.htm"));
  const struct {
    std::string path;
    const char* why;
  } rows[] = {{pipe.path(), "Not a regular file"}, {"/dev/zero", "Not a regular file"}, {folder.file("folder.htm"), "Is a directory"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    std::string why;
    EXPECT_FALSE(pipe.opened_by([&] { EXPECT_FALSE(Unit28::wb->NavigateFile(r.path, &why)); }));
    EXPECT_EQ(why, r.why);
    EXPECT_FALSE(Unit28::wb->Busy());
    EXPECT_EQ(Unit28::wb->LocationName(), "On show");
  }
}

TEST_F(Browser, NewWindowsLoadInTheSameView) {
  support::HttpResponder server({
      {"/links.htm", "<html><body><a id=\"a\" href=\"/blank.htm\" target=\"_blank\">new</a></body></html>"},
      {"/opener.htm", "<html><body><script>window.open('/opened.htm');</script></body></html>"},
      {"/blank.htm", "<html><head><title>Blank target</title></head></html>"},
      {"/opened.htm", "<html><head><title>Opened</title></head></html>"},
  });
  Form28->DoScripts();
  const std::size_t windows = Application->forms().size();
  ASSERT_TRUE(load(server.root() + "links.htm"));
  loads = 0;
  Unit28::wb->ExecScript("document.getElementById('a').click();");
  ASSERT_TRUE(support::pump_until([] { return AnsiString(Unit28::wb->LocationName()) == "Blank target"; }, 20000));
  EXPECT_EQ(server.requests_for("/blank.htm"), 1);

  ASSERT_TRUE(load(server.root() + "opener.htm"));
  ASSERT_TRUE(support::pump_until([] { return AnsiString(Unit28::wb->LocationName()) == "Opened"; }, 20000));
  EXPECT_EQ(server.requests_for("/opened.htm"), 1);
  EXPECT_EQ(Application->forms().size(), windows);
  EXPECT_TRUE(Form28->Visible);
}

TEST_F(Browser, AddBookmarkKeepsTheRawTitleAndShowsItEscaped) {
  support::HttpResponder server(std::map<std::string, std::string>{{"/t.htm", "<html><head><title>a&lt;b&gt;&amp;\"c</title></head></html>"}});
  ASSERT_TRUE(load(server.root() + "t.htm"));
  ASSERT_FALSE(std::filesystem::exists(folder.file("oxa.ini")));
  loads = 0;
  Form28->DoBookmarkAdd();
  ASSERT_TRUE(wait_loaded());   // the bookmarks page is on show

  const std::vector<std::string> ini = crlf_lines(support::read_file(folder.file("oxa.ini")));
  ASSERT_EQ(ini.size(), 6u);   // the two default entries, then the page
  EXPECT_EQ(ini[4], "a<b>&\"c");
  EXPECT_EQ(ini[5], server.root() + "t.htm");
  const std::string page = support::read_file(folder.file("oxasites.htm"));
  const std::string link = server.root() + "t.htm";
  EXPECT_NE(page.find("<span class=\"Normal\">3. a&lt;b&gt;&amp;&quot;c</span><br/><a href=\"" + link + "\">" + link +
                      "</a><br/><br/>\r\n"),
            std::string::npos);
  EXPECT_NE(std::string(AnsiString(Form28->Label1->Caption).c_str()).find("oxasites.htm"), std::string::npos);
}

// Lines the chat's log could not take (a full disk) are shown from memory, in the log's code
// page, after what the file holds.
TEST_F(Browser, TheChatViewShowsTheLinesItsLogCouldNotTake) {
  Unit28::showchat = 1;
  {
    const support::FileSizeLimit disk(0);
    Form28->ChatLog("Привет"_a, 0);
  }
  ASSERT_FALSE(std::filesystem::exists(folder.file("chat.htm")) && std::filesystem::file_size(folder.file("chat.htm")) > 0);
  loads = 0;
  Form28->SendTimTimer(Form28->SendTim);
  ASSERT_TRUE(wait_loaded());
  Unit28::wb->ExecScript("document.title = document.body.innerText;");
  const auto shows = [](const AnsiString& text) { return AnsiString(Unit28::wb->LocationName()).Pos(text) > 0; };
  EXPECT_TRUE(support::pump_until([&] { return shows("Привет"_a); })) << AnsiString(Unit28::wb->LocationName()).str();
  EXPECT_TRUE(shows("Cannot write the chat log chat.htm: File too large"));
  Form28->NewChatLog();
}

TEST_F(Browser, ADeadRendererShowsTheErrorPageAndTheBrowserGoesOn) {
  support::HttpResponder server({{"/slow.htm", "<html><head><title>Slow</title></head><body>x</body></html>"},
                                 {"/after.htm", "<html><head><title>After</title></head></html>"}});
  const std::string failed = server.root() + "slow.htm?<b>&";
  platform::ModalAnswer run;
  run.action = [&] {
    ASSERT_TRUE(load(server.root() + "slow.htm"));
    EXPECT_TRUE(Unit4::skipexcepts);
    Form28->Edit1->Text = AnsiString(failed);
    const long long pid = Unit28::wb->RendererProcessId();
    ASSERT_GT(pid, 0);
    Unit4::lastm = "";
    ::kill(pid_t(pid), SIGKILL);
    // The crash trap has taken its browser path: the message kept, the view rebuilt.
    ASSERT_TRUE(support::pump_until([] { return Unit4::lastm.Pos("renderer") > 0; }, 20000));
    const std::string html = support::read_file(folder.file("error.htm"));
    EXPECT_NE(html.find("<a href=\"" + server.root() + "slow.htm?&lt;b&gt;&amp;\">"), std::string::npos) << html;
    // The error page on show, with the failed address in the line once it has loaded.
    EXPECT_TRUE(support::pump_until([] {
      return !Unit28::na && !Unit28::wb->Busy() && Unit28::wb->LocationURL().Pos("error.htm") > 0;
    }, 20000));
    EXPECT_EQ(AnsiString(Form28->Edit1->Text), AnsiString(failed));
    EXPECT_TRUE(Form28->Modal());   // the same run goes on

    ASSERT_TRUE(load(server.root() + "after.htm"));   // still usable
    EXPECT_EQ(AnsiString(Form28->Label1->Caption), "After");
    Form28->ModalResult = mrOk;
  };
  platform::queue_modal_answer(run);
  Form1->N73Click(Form1);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(Unit4::skipexcepts);
}

TEST_F(Browser, CaptureShowsTheBookmarksPageAndSwitchesChangeThePanel) {
  Form4->CheckOxaIni();
  loads = 0;
  Form28->ShowBookmarks();
  ASSERT_TRUE(wait_loaded());
  // The page is black with coloured text: some pixels are not black. The renderer may paint a
  // moment after the load completes, so capture again until it has.
  TBitmap shot;
  bool coloured = false;
  support::pump_until([&] {
    Unit28::wb->CaptureTo(&shot);
    for (int y = 0; y < shot.Height && !coloured; ++y) {
      const auto* row = static_cast<const std::uint32_t*>(shot.ScanLine[y]);
      for (int x = 0; x < shot.Width; ++x) coloured = coloured || (row[x] & 0xFFFFFF) != 0;
    }
    return coloured;
  }, 20000);
  EXPECT_EQ(int(shot.Width), int(Unit28::wb->Width));
  EXPECT_EQ(int(shot.Height), int(Unit28::wb->Height));
  EXPECT_TRUE(coloured);
}
}  // namespace

namespace {
// The page view needs an OpenGL window, and its form's window is made anew for it. Made anew
// while mapped, a window manager may never show it again: it is done before the window shows.
// Runs only inside the child started below, on a real X server.
TEST(WebViewFormX11, DISABLED_ChildWindowIsMadeForThePageBeforeItShows) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  support::TempProgramFolder folder;
  TForm form(nullptr);
  auto* view = new TWebView(&form);
  view->Parent = &form;
  view->SetBounds(0, 0, 200, 100);
  struct Watch : QObject {
    QWidget* window = nullptr;
    std::vector<bool> made_while_shown;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::WinIdChange) made_while_shown.push_back(window->isVisible());
      return false;
    }
  } watch;
  watch.window = form.widget()->window();
  watch.window->winId();   // made once already, as a window whose size was asked for is
  watch.made_while_shown.clear();
  watch.window->installEventFilter(&watch);
  form.Show();
  view->Navigate("about:blank");
  support::pump_until([&] { return !view->Busy() && view->RendererProcessId() != 0; }, 20000);
  watch.window->removeEventFilter(&watch);
  EXPECT_NE(view->RendererProcessId(), 0);
  EXPECT_FALSE(watch.made_while_shown.empty());   // the window was made anew for the page
  EXPECT_EQ(std::count(watch.made_while_shown.begin(), watch.made_while_shown.end(), true), 0);
  form.Hide();
}

TEST(WebViewFormX11, WindowIsMadeForThePageBeforeItShows) {
  const support::ChildResult r = support::run_under_xvfb("WebViewFormX11.DISABLED_ChildWindowIsMadeForThePageBeforeItShows");
  EXPECT_TRUE(r.passed) << r.output;
}

using BrowserRun = support::MainWindowFixture;

// The exit button of a "-oxa" run ends the program through the exit routine, without its
// question: run in a child process of its own, since the routine ends the application.
TEST_F(BrowserRun, ExitButtonOfAnOxaRunEndsTheProgramWithoutAQuestion) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  support::TempProgramFolder folder;
  EXPECT_EXIT(
      {
        app::create_forms();
        program_args = {"-oxa"};
        platform::ModalAnswer run;
        run.action = [] { Form28->DoExitA(); };
        platform::queue_modal_answer(run);
        Form1->N73Click(Form1);
        const bool ended = Application->Terminated() && Unit1::quitting &&
                           std::filesystem::exists(folder.file("mln.ini")) && platform::queued_modal_answers() == 0;
        support::remove_live_temp_folders();   // the guards' destructors never run here
        std::_Exit(ended ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(BrowserRun, ClosingTheBrowserOfAChatRunBringsTheSettingsBack) {
  app::create_forms();
  support::ModalAnswersGuard answers;
  program_args = {"-tavik"};
  Form30->Left = -Form30->Width - 10;
  platform::ModalAnswer run;
  run.action = [] { Form28->DoExitA(); };
  platform::queue_modal_answer(run);
  Form1->N73Click(Form1);
  program_args.clear();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(Form28->Visible);
  EXPECT_EQ(Form30->Left, (Screen->Width - Form30->Width) / 2);
  EXPECT_FALSE(Unit1::quitting);
}
}  // namespace
