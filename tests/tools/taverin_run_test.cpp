// Scripts of the scripted painting tool run in its web view (Qt WebEngine, offscreen): the
// running-time caption, the page-title commands, frames captured at the view's set size, the
// animation template's ten frames, the sound template's text through the clipboard into the
// sound editor, and runs that end: titles handled one at a time, an endless script closed, a
// flood of titles stopped by Escape and by the program's end.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/com_controls.h"
#include "platform/forms.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "platform/net/web_view.h"
#include "sound/form31.h"
#include "sound/store/unit31.h"
#include "support/dialog_answers.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "tools/form37.h"
#include "tools/taverin/templates.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\r\n";
  return t;
}

// A page with the drawing library whose code is code.
std::string page_with(const std::string& code) {
  std::vector<std::string> t = taverin::div_script(0, "x");
  std::vector<std::string> out;
  for (std::size_t k = 0; k < t.size(); ++k) {
    out.push_back(t[k]);
    if (t[k] == "//code start") {
      out.push_back(code);
      while (t[k + 1] != "//code end") ++k;
    }
  }
  return joined(out);
}

class TaverinRun : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    Unit37::curfil = AnsiString::FromUtf8(folder.file("tempscr.htm"));
    Form37->Show();
  }
  void TearDown() override {
    Form37->wb1->Navigate("about:blank");
    Form37->Hide();
  }

  // Runs text with F5 and waits until the script's page has loaded.
  bool run(const std::string& text) {
    Form37->RichEdit1->Text = AnsiString(text);
    loaded = false;
    const auto complete = Form37->wb1->OnDocumentComplete;
    Form37->wb1->OnDocumentComplete = [this, complete](TObject* s) {
      if (AnsiString(Form37->wb1->LocationURL()).Pos("tempscr.htm") > 0) loaded = true;
      complete(s);
    };
    Form37->run1Click(Form37);
    const bool done = support::pump_until([this] { return loaded && !Form37->wb1->Busy(); }, 30000);
    Form37->wb1->OnDocumentComplete = complete;
    return done;
  }

  // The frame file: its size and the colours (0x00RRGGBB) at the given points.
  static void expect_frame(const std::string& path, int w, int h,
                           const std::vector<std::tuple<int, int, std::uint32_t>>& points) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    TBitmap b;
    b.LoadFromFile(AnsiString::FromUtf8(path));
    EXPECT_EQ(int(b.Width), w);
    EXPECT_EQ(int(b.Height), h);
    for (const auto& [x, y, rgb] : points) {
      if (x >= b.Width || y >= b.Height) continue;
      const auto* row = static_cast<const std::uint32_t*>(b.ScanLine[y]);
      EXPECT_EQ(row[x] & 0xFFFFFF, rgb) << x << "," << y;
    }
  }

  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  bool loaded = false;
};

const char* const kRectangles =
    "req('setsize w=300 h=200');\n"
    "codestr='';\n"
    "fillrect(10, 10, 59, 39, '#ff0000');\n"
    "fillrect(100, 50, 149, 99, '#00ff00');\n"
    "fillrect(200, 150, 249, 189, '#0000ff');\n"
    "flushcode();\n"
    "req('savebmp frame.bmp');";

const std::vector<std::tuple<int, int, std::uint32_t>> kRectanglePoints = {
    {30, 20, 0xFF0000}, {125, 75, 0x00FF00}, {225, 170, 0x0000FF}, {5, 5, 0xFFFFFF}, {290, 195, 0xFFFFFF}};

TEST_F(TaverinRun, ARunSetsTheViewSizeSavesTheFrameItDrewAndShowsTheRunningTime) {
  ASSERT_TRUE(run(page_with(kRectangles)));
  EXPECT_EQ(support::read_file(folder.file("tempscr.htm")).substr(0, 8), "<html>\r\n");
  // The page saves its frame while it loads; the caption follows at the end of loading.
  const std::regex finished(R"(Taverin \(running time \d+\.\d{3} sec\))");
  ASSERT_TRUE(support::pump_until([&] { return std::filesystem::exists(folder.file("FRAME.BMP")); }, 20000));
  support::pump_until([&] { return std::regex_match(AnsiString(Form37->Caption).str(), finished); }, 20000);
  EXPECT_EQ(int(Form37->wb1->Width), 300);
  EXPECT_EQ(int(Form37->wb1->Height), 200);
  expect_frame(folder.file("FRAME.BMP"), 300, 200, kRectanglePoints);
  EXPECT_TRUE(std::regex_match(AnsiString(Form37->Caption).str(), finished)) << AnsiString(Form37->Caption).str();

  // F9: the same picture, ".BMP" added to a name without it
  support::answer_file(folder.file("shot"));
  Form37->shot1Click(Form37);
  expect_frame(folder.file("shot.BMP"), 300, 200, kRectanglePoints);
  // F6: the picture on the clipboard
  Form37->cop1Click(Form37);
  TBitmap clip;
  ASSERT_TRUE(Clipboard()->GetBitmap(clip));
  EXPECT_EQ(int(clip.Width), 300);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(TaverinRun, TitleCommandsParseAsFarAsTheyCanAndFramesStayInTheScriptsFolder) {
  ASSERT_TRUE(run(page_with("codestr='';")));
  Form37->wb1->SetBounds(0, 0, 120, 90);
  Form37->ProgressBar1->Position = 40;
  Form37->Label3->Caption = "40%";
  const struct {
    const char* title;
    int w, h, pb;
    const char* label;
  } rows[] = {
      {"pb 150", 120, 90, 100, "100%"},
      {"pb -5", 120, 90, 0, "0%"},
      {"pb x", 120, 90, 0, "0%"},
      {"PB  70 ", 120, 90, 70, "70%"},
      {"setsize w=300", 120, 90, 70, "70%"},
      {"setsize w=300 h=abc", 300, 90, 70, "70%"},
      {"setsize w=310  h=50", 310, 90, 70, "70%"},
      {"SetSize W=320 H= 60 ", 320, 60, 70, "70%"},
      {"setsize w=99999 h=99999", 320, 60, 70, "70%"},   // past the bound: kept
      {"please setsize w=10 h=10", 320, 60, 70, "70%"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title);
    Form37->wb1TitleChange(Form37->wb1, r.title);
    EXPECT_EQ(int(Form37->wb1->Width), r.w);
    EXPECT_EQ(int(Form37->wb1->Height), r.h);
    EXPECT_EQ(int(Form37->ProgressBar1->Position), r.pb);
    EXPECT_EQ(AnsiString(Form37->Label3->Caption), AnsiString(r.label));
  }
  std::filesystem::create_directory(folder.file("a"));
  for (const char* refused : {"savebmp ..\\x.bmp", "savebmp a/b.bmp", "savebmp c:x.bmp", "savebmp ..", "savebmp "})
    Form37->wb1TitleChange(Form37->wb1, refused);
  Form37->wb1TitleChange(Form37->wb1, "savebmp frame.bmp");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path()))
    if (e.is_regular_file()) names.push_back(e.path().lexically_relative(folder.path()).string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"FRAME.BMP", "tempscr.htm"};
  names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("oxa_data", 0) == 0; }),
              names.end());
  EXPECT_EQ(names, expected);
  expect_frame(folder.file("FRAME.BMP"), 320, 60, {});
}

TEST_F(TaverinRun, TheAnimationTemplateSavesTenFramesMovesTheProgressAndAlerts) {
  Form37->ProgressBar1->Position = 0;
  AnsiString alert;
  bool alerted = false;
  support::answer_window([&] {
    alert = Form12->Label1->Caption;
    alerted = true;
  }, 1);
  ASSERT_TRUE(run(joined(taverin::div_script(2, ui::gr_text(785).str()))));
  ASSERT_TRUE(support::pump_until([&] { return alerted; }, 30000));
  EXPECT_EQ(alert, ui::gr_text(785));
  EXPECT_EQ(AnsiString(Form37->Label3->Caption), AnsiString("100%"));
  EXPECT_EQ(int(Form37->ProgressBar1->Position), 100);
  // Frame k's circle has its top on row 50 around x = (k - 1) * 18 + 15; the next frame is drawn
  // 500 ms after the save was asked for, so a late capture would show it.
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const std::string path = folder.file(std::to_string(k) + ".BMP");
    expect_frame(path, 200, 200, {});
    TBitmap b;
    b.LoadFromFile(AnsiString::FromUtf8(path));
    const auto* row = static_cast<const std::uint32_t*>(b.ScanLine[50]);
    int sum = 0, n = 0;
    for (int x = 0; x < b.Width; ++x)
      if ((row[x] & 0xFFFFFF) == 0xFF0000) sum += x, ++n;
    ASSERT_GT(n, 0);
    const int j = (sum / n - 15 + 9) / 18 + 1;
    EXPECT_EQ(j, k);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("11.BMP")));
}

TEST_F(TaverinRun, TheMonoSoundTemplatePutsItsTextOnTheClipboardForTheSoundEditor) {
  Clipboard()->AsText = "";
  ASSERT_TRUE(run(joined(taverin::wubra_script(0, ui::gr_text(815).str()))));
  ASSERT_TRUE(support::pump_until([] { return AnsiString(Clipboard()->AsText).Pos("11025,8,1,") == 1; }, 20000));
  const std::string text = AnsiString(Clipboard()->AsText).str();
  EXPECT_EQ(text.size(), 10u + 44100u);

  support::answer_row(3);
  Form31->Panel5Click(Form31);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit31::datamlen, 22050);
  EXPECT_EQ(Unit31::discrfreq, 11025);
  EXPECT_EQ(Unit31::bitspersample, 8);
  EXPECT_EQ(Unit31::numchan, 1);
  if (Unit31::ftmpwav) Unit31::ftmpwav->FlushBuffers();
  ASSERT_TRUE(support::tool_installed("sox"));
  const std::string out =
      support::run("sox -t u8 -r 11025 -c 1 '" + folder.file("wavedata.tmp") + "' -n stat 2>&1 | grep 'Rough'");
  int hz = 0;
  ASSERT_EQ(std::sscanf(out.c_str(), "Rough frequency: %d", &hz), 1) << out;
  EXPECT_NEAR(hz, 523, 5);
}

// A renderer process that still runs (not a zombie waiting to be reaped).
bool process_runs(long long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const std::size_t paren = text.rfind(')');
  return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z';
}

// A script in an endless loop: closing the window ends it with its renderer, and the next F5
// runs (the page it had taken never let a new address load).
TEST_F(TaverinRun, AnEndlessScriptEndsWithTheWindowAndTheNextRunRuns) {
  Form37->RichEdit1->Text = AnsiString(page_with("req('pb 37');\nwhile (true) {}"));
  Form37->run1Click(Form37);
  ASSERT_TRUE(support::pump_until([] { return AnsiString(Form37->Label3->Caption) == "37%"; }, 30000));
  const long long renderer = Form37->wb1->RendererProcessId();
  ASSERT_GT(renderer, 0);
  ASSERT_TRUE(process_runs(renderer));
  Form37->Hide();
  EXPECT_TRUE(support::pump_until([&] { return !process_runs(renderer); }, 20000));
  Form37->Show();
  ASSERT_TRUE(run(page_with(kRectangles)));
  ASSERT_TRUE(support::pump_until([&] { return std::filesystem::exists(folder.file("FRAME.BMP")); }, 20000));
  expect_frame(folder.file("FRAME.BMP"), 300, 200, kRectanglePoints);
}

// Titles set while one is handled (a frame save lets messages run) wait for it, in order.
TEST_F(TaverinRun, TitlesAreHandledOneAtATimeInTheScriptsOrder) {
  std::vector<std::string> handled;
  int depth = 0, deepest = 0;
  const auto handler = Form37->wb1->OnTitleChange;
  Form37->wb1->OnTitleChange = [&](TObject* sender, const AnsiString& title) {
    handled.push_back(title.str());
    deepest = std::max(deepest, ++depth);
    handler(sender, title);
    --depth;
  };
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    expected.push_back("pb " + std::to_string(i % 100));
    if (i % 100 == 0) expected.push_back("savebmp f" + std::to_string(i) + ".bmp");
  }
  expected.push_back("pb 100");
  ASSERT_TRUE(run(page_with("for (var i = 0; i < 300; i++) {\n"
                            "  req('pb ' + (i % 100));\n"
                            "  if (i % 100 == 0) req('savebmp f' + i + '.bmp');\n"
                            "}\n"
                            "req('pb 100');")));
  support::pump_until([&] { return handled.size() >= expected.size(); }, 30000);
  Form37->wb1->OnTitleChange = handler;
  EXPECT_EQ(handled, expected);
  EXPECT_EQ(deepest, 1);
  for (const char* frame : {"F0.BMP", "F100.BMP", "F200.BMP"}) EXPECT_TRUE(std::filesystem::exists(folder.file(frame))) << frame;
  EXPECT_EQ(AnsiString(Form37->Label3->Caption), AnsiString("100%"));
}

// A script that sets titles without end, frame saves among them: Escape, pressed while a frame
// save waits for the page, and the program's end, which stops the jobs, each end the run: that
// frame is not written, its renderer goes, and no title of it is handled after.
TEST_F(TaverinRun, EscapeAndTheProgramsEndStopARunThatFloodsTitles) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "the program's end");
    const std::string frame = folder.file("X.BMP");
    std::filesystem::remove(frame);
    int count = 0;
    const auto handler = Form37->wb1->OnTitleChange;
    Form37->wb1->OnTitleChange = [&](TObject* sender, const AnsiString& title) {
      if (++count == 3 && escape) {   // the second frame save: Escape comes while it waits
        std::filesystem::remove(frame);
        QTimer::singleShot(0, [] { Form37->Panel2Click(Form37); });
      }
      handler(sender, title);
    };
    Form37->RichEdit1->Text = AnsiString(page_with("for (var i = 0; ; i++) { req('savebmp x.bmp'); req('pb ' + i % 100); }"));
    Form37->run1Click(Form37);
    ASSERT_TRUE(support::pump_until([&] { return std::filesystem::exists(frame) || count >= 3; }, 30000));
    const long long renderer = Form37->wb1->RendererProcessId();
    ASSERT_GT(renderer, 0);
    if (escape) {
      ASSERT_TRUE(support::pump_until([&] { return count >= 3; }, 30000));
    } else {
      bool ended = false;
      platform::after_jobs(platform::jobs_loop_depth(), [&] { ended = true; });
      EXPECT_TRUE(support::pump_until([&] { return ended; }, 30000));
    }
    EXPECT_FALSE(Form37->running());
    EXPECT_TRUE(support::pump_until([&] { return !process_runs(renderer); }, 20000));
    const int after = count;
    support::pump_until([] { return false; }, 200);   // and nothing more comes
    EXPECT_EQ(count, after);
    if (escape) {
      EXPECT_EQ(count, 3);
      EXPECT_FALSE(std::filesystem::exists(frame));
    }
    Form37->wb1->OnTitleChange = handler;
  }
}

TEST_F(TaverinRun, CtrlF5OpensTheWrittenScriptInTheDesktopsBrowserUnlessTheWriteFails) {
  AnsiString opened;
  platform::set_shell_open_for_test([&](const AnsiString& target) {
    opened = target;
    return true;
  });
  Form37->RichEdit1->Text = "<html>";
  Unit37::curfil = AnsiString::FromUtf8(folder.file("my script.htm"));
  Form37->runindef1Click(Form37);
  EXPECT_EQ(opened, AnsiString::FromUtf8(platform::file_url(folder.file("my script.htm"))));
  EXPECT_NE(AnsiString(opened).Pos("my%20script.htm"), 0);
  EXPECT_EQ(support::read_file(folder.file("my script.htm")), "<html>\r\n");

  opened = "";
  AnsiString said;
  support::answer_message(&said);
  Unit37::curfil = AnsiString::FromUtf8(folder.file("no/such/dir/s.htm"));
  Form37->runindef1Click(Form37);
  EXPECT_EQ(said, AnsiString("I can't save this script =( Try to launch morlinta with admin rights"));
  EXPECT_TRUE(opened.IsEmpty());
  platform::set_shell_open_for_test({});
}

}  // namespace
