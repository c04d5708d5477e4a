// The main settings file, the start-up sequence's error message and the exit routine, on the
// real windows of the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "app/form4.h"
#include "canvas/form1.h"
#include "canvas/palette/unit3_globals.h"
#include "canvas/unit1_globals.h"
#include "formats/form17.h"
#include "formats/form21.h"
#include "imaging/form3.h"
#include "music/form23.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/base/program_folder.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/net/web_view.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "support/all_windows.h"
#include "support/own_process.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "platform/rich_edit.h"
#include "ui/form12.h"
#include "sound/form31.h"
#include "text/unit11.h"
#include "ui/form13.h"
#include "ui/form18.h"
#include "ui/form29.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "tools/form37.h"
#include "tools/form41.h"
#include "ui/version_history.h"

namespace {
std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

std::string crlf_lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

const char* const kDefaults[] = {"0", "1", "1", "1", "1", "1", "4", "1", "1", "1", "0", "0", "0",
                                 "0", "0", "1", "1", "0", "0", "0", "0", "0", "1", "0", "0", "0"};

std::string default_file() {
  std::string s;
  for (const char* l : kDefaults) s += std::string(l) + "\r\n";
  return s;
}

// Drops a window made on first use, so that the next use makes it again.
template <class F>
void unmake(platform::LateForm<F>& late) {
  delete late.made();
  late = nullptr;
}

// Every window exists once per test process. Each test starts from the language a first start
// leaves (Russian, its menu mark set): the start-up and the toggles here flip it.
class ProgramLife : public testing::Test {
protected:
  void SetUp() override { support::all_windows_in_russian(); }
  bool checked(const char* name) { return Form1->FindMenuItem(name)->Checked; }
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
};
}  // namespace

TEST_F(ProgramLife, NewSettingsFileHoldsTheDefaults) {
  Form4->CheckMlnIni();
  EXPECT_EQ(read_file(folder.file("mln.ini")), default_file());
  // An existing file is left alone.
  write_file(folder.file("mln.ini"), "1\r\n");
  Form4->CheckMlnIni();
  EXPECT_EQ(read_file(folder.file("mln.ini")), "1\r\n");
}

TEST_F(ProgramLife, LoadingAppliesEachLineByItsRule) {
  // Line 1 "7" is clamped to English; line 3 "yes" is off (only "1" is on); line 7 "9" falls
  // back to depth 8; line 16 "yes" is on (anything but "0"); line 20 "5" unchecks all anchors.
  write_file(folder.file("mln.ini"),
             crlf_lines({"7", "0", "yes", "1", "1", "1", "9", "0", "1", "1", "0", "0", "0", "0", "0", "yes",
                         "1", "0", "2.5", "5", "3", "0", "1", "2", "0", "0"}));
  Form4->LoadMlnIni();
  EXPECT_EQ(Lg::CurLang, 1);
  EXPECT_EQ(Lg2::CurLang, 1);
  EXPECT_FALSE(Unit1::ninvmark);
  EXPECT_TRUE(checked("N113"));
  EXPECT_FALSE(checked("N85"));
  EXPECT_TRUE(checked("N641"));
  EXPECT_FALSE(checked("N410"));
  EXPECT_TRUE(checked("UNI11"));
  EXPECT_FALSE(checked("UNI21"));
  EXPECT_TRUE(checked("WubraComments1"));
  EXPECT_DOUBLE_EQ(Unit1::kforce, 2.5);
  EXPECT_EQ(Unit1::lastkforce, "2.5");
  EXPECT_FALSE(checked("N166"));
  EXPECT_FALSE(checked("N167"));
  EXPECT_FALSE(checked("N168"));
  EXPECT_EQ(Unit1::unipalcc, 3);
  EXPECT_TRUE(checked("N322"));
  EXPECT_FALSE(checked("N2562"));
  EXPECT_TRUE(checked("N179"));
  EXPECT_FALSE(checked("N177"));

  // Saving writes the anchors back as "0" and the rest as loaded.
  Form4->SaveMlnIni();
  const std::string saved = read_file(folder.file("mln.ini"));
  EXPECT_EQ(saved, crlf_lines({"1", "0", "0", "1", "1", "1", "4", "0", "1", "1", "0", "0", "0", "0", "0", "1",
                               "1", "0", "2.5", "0", "3", "0", "1", "2", "0", "0"}));
}

// Line 10 is the browser's silent mode itself, not only its menu mark.
TEST_F(ProgramLife, SilentModeLineReachesTheBrowser) {
  for (const char* line : {"0", "1", "0"}) {
    SCOPED_TRACE(line);
    std::vector<const char*> lines(std::begin(kDefaults), std::end(kDefaults));
    lines[9] = line;
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n";
    write_file(folder.file("mln.ini"), text);
    Form4->LoadMlnIni();
    const bool on = *line == '1';
    EXPECT_EQ(checked("loginIEOxa1"), on);
    EXPECT_EQ(Unit28::csilent, on ? 1 : 0);
    EXPECT_EQ(Unit28::wb->silent(), on);
  }
}

TEST_F(ProgramLife, KeypadScaleThatIsNoUsableNumberReadsAsFit) {
  for (const char* bad : {"-1e300", "-inf", "nan", "-2"}) {
    SCOPED_TRACE(bad);
    Unit1::kforce = 1.5;
    write_file(folder.file("mln.ini"), crlf_lines({"1", "0", "1", "1", "1", "1", "4", "0", "1", "1", "0", "0", "0",
                                                   "0", "0", "1", "1", "0", bad, "0", "0", "0", "1", "0", "0", "0"}));
    Form4->LoadMlnIni();
    EXPECT_EQ(Unit1::kforce, 0.0);
  }
}

TEST_F(ProgramLife, CommaInTheKeypadScaleStopsTheReadingThere) {
  write_file(folder.file("mln.ini"),
             crlf_lines({"1", "1", "1", "1", "1", "1", "4", "1", "1", "1", "0", "0", "0", "0", "0", "1", "1", "0",
                         "1,5", "2", "0", "1", "1", "3", "1", "1"}));
  Form4->LoadMlnIni();
  EXPECT_EQ(Lg::CurLang, 1);          // lines before it applied
  EXPECT_DOUBLE_EQ(Unit1::kforce, 0);
  EXPECT_TRUE(checked("N166"));       // lines after it keep their values
  EXPECT_FALSE(checked("N168"));
  EXPECT_FALSE(checked("N173"));
  EXPECT_FALSE(checked("ASCIIWin9x1"));
}

TEST_F(ProgramLife, ShortFileKeepsTheRestAndLineSevenFallsBack) {
  Form1->FindMenuItem("N641")->Checked = false;
  Form1->FindMenuItem("N410")->Checked = true;
  write_file(folder.file("mln.ini"), crlf_lines({"1", "1", "0"}));
  Form4->LoadMlnIni();
  EXPECT_FALSE(checked("N85"));
  EXPECT_TRUE(checked("N88"));        // not in the file: unchanged
  EXPECT_TRUE(checked("N641"));       // line 7 read as empty: "4"
  EXPECT_FALSE(checked("N410"));
}

TEST_F(ProgramLife, UnknownPaletteSizeKeepsTheCurrentOne) {
  Unit1::unipalcc = 2;
  write_file(folder.file("mln.ini"), crlf_lines({"0", "1", "1", "1", "1", "1", "4", "1", "1", "1", "0", "0", "0",
                                                 "0", "0", "1", "1", "0", "0", "0", "9"}));
  Form4->LoadMlnIni();
  EXPECT_EQ(Unit1::unipalcc, 2);
  EXPECT_TRUE(checked("N642"));
}

// A user folder that cannot be used is named with the system's reason after the message, in the
// interface's language (the start-up applies it) whatever the desktop's.
TEST_F(ProgramLife, UnreadableSettingsGiveOneStopMessageAndStartUpGoesOn) {
  const std::string user = folder.file("user");
  write_file(user, "x");
  // Settings that cannot be read at all start the program in its first language (Russian).
  struct Row {
    bool folder_is_a_file;
    std::string want;
  } rows[] = {
      {false, "Settings/configuration loading error"},
      {true, "Ошибка при загрузке настроек/конфигурации\nПапка " + user + "/ недоступна: Это не каталог"},
  };
  std::filesystem::create_directory(folder.file("mln.ini"));   // cannot be read as a file
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    if (r.folder_is_a_file) platform::set_program_folder_for_test(user);
    std::vector<std::string> shown;
    platform::ModalAnswer a;
    a.action = [&shown] { shown.push_back(AnsiString(Form12->Label1->Caption).ToUtf8()); };
    platform::queue_modal_answer(a);
    platform::queue_modal_result(mrOk);   // the quick course of a first run
    Lg::CurLang = Lg2::CurLang = 1;
    EXPECT_TRUE(Form4->RunStartupSequence());
    platform::set_program_folder_for_test(folder.path());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], r.want);
    EXPECT_TRUE(Unit4::canclos);
    EXPECT_EQ(AnsiString(Form4->Label19->Caption), "99%");
  }
}

// A pipe at the name of a file the start-up reads is looked at, never opened (its open waited for
// a writer: no window, ever). The start goes on: with its settings message where the file holds
// settings, as a first run where it is the session's palette, and without the bookmarks page.
TEST_F(ProgramLife, APipeAtTheNameOfAFileItReadsNeverHoldsUpTheStart) {
  const struct {
    const char* name;
    bool says;          // the settings message shows
    bool first_run;     // the quick course shows
  } rows[] = {{"mln.ini", true, false},  {"vrib.ini", true, false},      {"chat.ini", true, false},
              {"oxa.ini", true, false},  {"oxasites.htm", false, false}, {"pal256.bmp", false, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A folder of the row's own: the browser, shown by an earlier test of the process, loads the
    // bookmarks page a row before made on its own thread, which on a loaded machine came after
    // that row and met this row's pipe under the same name.
    const support::TempProgramFolder own;
    support::all_windows_in_russian();   // as each test starts: the start-up switches to English
    if (!r.first_run) write_file(own.file("pal256.bmp"), "BM");
    if (std::string(r.name) != "mln.ini") write_file(own.file("mln.ini"), "1\r\n");   // English
    const support::NamedPipe pipe(own.file(r.name));
    ASSERT_TRUE(pipe.ok());
    std::vector<std::string> shown;
    bool course_shown = false;
    if (r.says) {
      platform::ModalAnswer a;
      a.action = [&shown] { shown.push_back(AnsiString(Form12->Label1->Caption).ToUtf8()); };
      platform::queue_modal_answer(a);
    }
    if (r.first_run) {
      platform::ModalAnswer a;
      a.result = mrOk;
      a.action = [&course_shown] { course_shown = Form29->Visible; };
      platform::queue_modal_answer(a);
    }
    Lg::CurLang = Lg2::CurLang = 1;
    bool error = false;
    EXPECT_FALSE(pipe.opened_by([&error] { error = Form4->RunStartupSequence(); }));
    EXPECT_EQ(answers.remaining(), 0);
    platform::clear_modal_answers();
    EXPECT_EQ(error, r.says);
    EXPECT_EQ(shown, r.says ? std::vector<std::string>{"Settings/configuration loading error"} : std::vector<std::string>{});
    EXPECT_EQ(course_shown, r.first_run);
    EXPECT_TRUE(std::filesystem::is_fifo(own.file(r.name)));
  }
}

TEST_F(ProgramLife, StartUpShowsTheStoredAdaptationAndSizeAndOpensTheNumberFields) {
  write_file(folder.file("pal256.bmp"), "BM");   // not a first run: no quick course
  std::vector<std::string> lines(std::begin(kDefaults), std::end(kDefaults));
  lines[0] = "1";    // English
  lines[7] = "0";    // adaptation "Simple"
  lines[20] = "3";   // UNI size 32
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  write_file(folder.file("mln.ini"), text);
  EXPECT_FALSE(Form4->RunStartupSequence());
  EXPECT_TRUE(checked("UNI11"));
  EXPECT_EQ(AnsiString(Form1->Label59->Caption), "Simple");
  EXPECT_EQ(AnsiString(Form1->Label60->Caption), "32");
  // The icon was drawn for the mode read: drawing it again changes nothing.
  TBitmap shown;
  shown.Assign(Form1->Image25->Picture->Bitmap);
  Form1->ChangeUNIIcon();
  TBitmap* again = Form1->Image25->Picture->Bitmap;
  ASSERT_EQ(shown.Width, again->Width);
  for (int y = 0; y < shown.Height; ++y)
    for (int x = 0; x < shown.Width; ++x) ASSERT_EQ(shown.Canvas->Pixels[x][y], again->Canvas->Pixels[x][y]) << x << "," << y;
  EXPECT_EQ(Unit1::lastshape, Form1->Shape2);
  for (const int v : {-5, 2000000000, -2147483645}) {
    Form13->SpinEdit1->Value = v;
    EXPECT_EQ(int(Form13->SpinEdit1->Value), v);
  }
}

TEST_F(ProgramLife, MenuOptionsFlipTheirMarks) {
  Unit1::ninvmark = true;
  Form1->N113Click(Form1->N113);
  EXPECT_TRUE(checked("N113"));
  EXPECT_FALSE(Unit1::ninvmark);
  const bool was = checked("N160");
  Form1->N160->Click();
  EXPECT_EQ(checked("N160"), !was);
}

TEST_F(ProgramLife, ShortcutsAndTheHiddenServiceMenu) {
  EXPECT_EQ(Form1->MainMenu1->Items->Count(), 15);
  TMenuItem* service = Form1->MainMenu1->Items->Items[14];
  EXPECT_FALSE(service->Visible);
  EXPECT_EQ(TShortCut(Form1->N2->ShortCut), ShortCut('N', TShiftState(ssCtrl)));
  EXPECT_EQ(TShortCut(Form1->N9->ShortCut), ShortCut(VK_OEM_COMMA, TShiftState(ssCtrl)));
  EXPECT_EQ(TShortCut(Form1->WindowsClipboardClipboard1->ShortCut),
            ShortCut('O', TShiftState(ssCtrl | ssAlt | ssShift)));
  EXPECT_FALSE(Form1->BMP1->Enabled);
  // The menu bar switch hides and shows the fourteen visible top-level menus.
  Form1->PanelM->Color = Lg::flagoff;
  Form1->RedrawMenu();
  EXPECT_FALSE(Form1->MainMenu1->Items->Items[1]->Visible);
  Form1->PanelMClick(Form1->PanelM);
  EXPECT_TRUE(Form1->MainMenu1->Items->Items[1]->Visible);
  EXPECT_FALSE(service->Visible);
}

TEST_F(ProgramLife, LanguageToggleRecaptionsTheMenu) {
  Lg::CurLang = Lg2::CurLang = 0;
  Form1->N10Click(Form1);
  EXPECT_EQ(Lg::CurLang, 1);
  EXPECT_TRUE(checked("English1"));
  EXPECT_FALSE(checked("N10"));
  EXPECT_EQ(AnsiString(Form1->N5->Caption), "Exit");
  Form1->English1Click(Form1->English1);
  EXPECT_EQ(Lg::CurLang, 0);
  EXPECT_EQ(AnsiString(Form1->N5->Caption), "Выход"_a);
}

TEST_F(ProgramLife, ExitAsksAndNoKeepsEverything) {
  write_file(folder.file("wavedata.tmp"), "x");
  platform::queue_modal_result(mrCancel);   // the question closed: No
  Form1->N5Click(nullptr);
  EXPECT_FALSE(Unit1::quitting);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(std::filesystem::exists(folder.file("wavedata.tmp")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("mln.ini")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("bm.bmp")));
}

// The routine ends the application and frees the picture: in a process of its own.
TEST_F(ProgramLife, ExitWithYesSavesAndDeletesWorkFiles) {
  support::in_own_process([this] {
    for (const char* f : {"wavedata.tmp", "waveclip.tmp", "undodata.tmp", "~tst.wav", "~empinst.wav"})
      write_file(folder.file(f), "x");
    AnsiString question;
    platform::ModalAnswer yes;
    yes.action = [&question] {
      question = Form12->Label1->Caption;
      Form12->Panel2Click(Form12->Panel2);
    };
    platform::queue_modal_answer(yes);
    Lg::CurLang = Lg2::CurLang = 1;
    unmake(Unit21::Form21);   // never opened: the routine must not make it to ask
    Form1->N5Click(nullptr);
    EXPECT_EQ(Unit21::Form21.made(), nullptr);
    EXPECT_EQ(question, "Do You wanT tO eXit?");
    EXPECT_TRUE(Unit1::quitting);
    EXPECT_TRUE(Application->Terminated());
    for (const char* f : {"wavedata.tmp", "waveclip.tmp", "undodata.tmp", "~tst.wav", "~empinst.wav"})
      EXPECT_FALSE(std::filesystem::exists(folder.file(f))) << f;
    EXPECT_TRUE(std::filesystem::exists(folder.file("mln.ini")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("bm.bmp")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("pal256.bmp")));
  });
}

// A key that comes once the exit has begun (one a job held until its end) acts on nothing: Ctrl+Z's
// menu shortcut would undo on the pictures the exit has freed.
TEST_F(ProgramLife, KeysThatComeOnceTheExitHasBegunActOnNothing) {
  support::in_own_process([] {
    Form1->widget()->window()->winId();   // its window in the window system, without the first show's start-up
    QWindow* const window = Form1->widget()->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    Form1->N5Click(Form1->Image1);   // as an end from outside: no question
    ASSERT_TRUE(Application->Terminated());
    ASSERT_EQ(Unit1::bm, nullptr);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, Qt::Key_Z, Qt::ControlModifier);
      QCoreApplication::sendEvent(window, &e);
    }
    EXPECT_EQ(Unit1::bm, nullptr);
  });
}

// Late in the sequence the pointer goes to the right edge of the screen at half its height.
TEST_F(ProgramLife, StartUpMovesThePointerToTheRightEdge) {
  write_file(folder.file("pal256.bmp"), "BM");   // not a first run: no quick course
  SetCursorPos(3, 4);
  Form4->RunStartupSequence();
  TPoint at;
  GetCursorPos(&at);
  EXPECT_EQ(at.x, Screen->Width - 1);
  EXPECT_EQ(at.y, Screen->Height / 2);
}

TEST_F(ProgramLife, FirstRunShowsTheQuickCourseAndLoadsTheHistories) {
  for (const bool first_run : {true, false}) {
    SCOPED_TRACE(first_run ? "no session palette" : "session palette present");
    if (!first_run) write_file(folder.file("pal256.bmp"), "BM");
    bool course_shown = false;
    platform::ModalAnswer a;
    a.result = mrOk;
    a.action = [&course_shown] { course_shown = Form29->Visible; };
    platform::queue_modal_answer(a);
    Form18->RichEdit1->Text = "";
    Form4->RunStartupSequence();
    EXPECT_EQ(course_shown, first_run);
    EXPECT_EQ(answers.remaining(), first_run ? 0 : 1);
    platform::clear_modal_answers();
    EXPECT_EQ(AnsiString(Form18->RichEdit1->Text), ui::history_resource("HISTRU"));
    EXPECT_EQ(AnsiString(Form18->RichEdit2->Text), ui::history_resource("HISTEN"));
    EXPECT_FALSE(Unit18::versaupd.IsEmpty());
    EXPECT_EQ(Unit18::versaupd, Unit1::versa);
  }
}

TEST_F(ProgramLife, AboutBoxShowsTheVersionAndTheHistoryOfTheLanguageInUse) {
  Form4->CheckMlnIni();
  for (const int lang : {1, 0}) {
    Lg::CurLang = Lg2::CurLang = lang;
    Unit1::versa = "0.1.0.1";
    std::string caption, version, check;
    bool russian = false, english = false;
    platform::ModalAnswer a;
    a.result = mrOk;
    a.action = [&] {
      caption = AnsiString(Form18->Caption).ToUtf8();
      version = AnsiString(Form18->Label19->Caption).ToUtf8();
      check = AnsiString(Form18->Panel3->Caption).ToUtf8();
      russian = Form18->RichEdit1->Visible;
      english = Form18->RichEdit2->Visible;
    };
    platform::queue_modal_answer(a);
    Form1->Morlinta1Click(Form1->Morlinta1);
    // The header is the striped emblem without its frame: the light band from row 46, the dark
    // stripes inside it, the window colour above.
    TBitmap* header = Form18->Image7->Picture->Bitmap;
    EXPECT_EQ(header->Canvas->Pixels[100][20], Lg::formback);
    EXPECT_EQ(header->Canvas->Pixels[100][46], TColor(0xFF8282));
    EXPECT_EQ(header->Canvas->Pixels[100][47], TColor(0xFF0000));
    EXPECT_EQ(header->Canvas->Pixels[100][49], TColor(0xFF8282));
    EXPECT_EQ(header->Canvas->Pixels[100][63], TColor(0xFF0000));
    // Each caption beside a button's icon ends before the icon (6 + 32 pixels at the left).
    for (TPanel* p : {Form18->Panel1, Form18->Panel3, Form18->Panel4, Form18->Panel8}) {
      TBitmap* probe = Lg::TBC();
      probe->Canvas->Font->Assign(p->Font);
      EXPECT_LE(probe->Canvas->TextWidth(p->Caption), p->Width - 44) << AnsiString(p->Caption).ToUtf8();
      Lg::fo(probe);
    }
    EXPECT_EQ(caption, lang ? "About Morlinta" : "О Морлинте");
    EXPECT_EQ(version, "0.1.0.1");
    EXPECT_EQ(check, lang ? "Check MLN updates " : "Проверить обновления MLN ");
    EXPECT_EQ(english, lang == 1);
    EXPECT_EQ(russian, lang == 0);
  }
}

// The 3D menu's choices go through the handlers the menu calls and come back from the file.
TEST_F(ProgramLife, StereoOptionsAndDepthChosenInTheMenuSurviveARestart) {
  Form1->N410Click(nullptr);   // "128"
  EXPECT_FALSE(checked("N641"));
  Form1->FindMenuItem("N85")->Checked = true;
  Form1->N85Click(nullptr);
  Form1->FindMenuItem("Z4")->Checked = true;
  Form1->Z4Click(nullptr);
  Form4->SaveMlnIni();
  const std::string saved = read_file(folder.file("mln.ini"));
  std::istringstream lines(saved);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  ASSERT_GE(all.size(), 17u);
  EXPECT_EQ(all[2], "0\r");    // line 3: eye dots
  EXPECT_EQ(all[6], "0\r");    // line 7: the depth "128"
  EXPECT_EQ(all[16], "0\r");   // line 17: smoothing
  Form1->N641Click(nullptr);
  Form1->N85Click(nullptr);
  Form1->Z4Click(nullptr);
  Form4->LoadMlnIni();
  EXPECT_TRUE(checked("N410"));
  EXPECT_FALSE(checked("N641"));
  EXPECT_FALSE(checked("N85"));
  EXPECT_FALSE(checked("Z4"));
  EXPECT_EQ(Form1->GetDivider(), 1);
}

// A window first used after the start-up, and after a language switch, comes up as the start left
// the windows it made: what the sequence gave it, the program's look, the captions of the language
// in use, and the sound editor's program pane in the language of the start.
TEST_F(ProgramLife, AWindowFirstUsedAfterTheStartUpComesUpAsTheStartLeftIt) {
  write_file(folder.file("pal256.bmp"), "BM");   // not a first run: no quick course
  Form4->RunStartupSequence();
  const int start = Lg::CurLang;
  const AnsiString pane = ui::gr_text(843);
  Form1->N10Click(Form1->N10);
  ASSERT_NE(Lg::CurLang, start);
  unmake(Unit31::Form31);
  unmake(Unit13::Form13);
  unmake(Unit18::Form18);

  TForm31* sound = Form31;   // first use
  EXPECT_EQ(AnsiString(sound->RichEdit1->Lines->Get(0)), pane);
  EXPECT_EQ(Lg::CurLang, 1 - start);   // given back after the pane
  EXPECT_EQ(AnsiString(sound->Label1->Caption), AnsiString());
  EXPECT_EQ(sound->Color, Lg::formback);
  EXPECT_EQ(AnsiString(sound->Caption).ToUtf8(), Lg::CurLang == 0 ? "Редактор звука Wubra" : "Wubra sound editor");
  EXPECT_EQ(int(Form13->SpinEdit1->MaxValue), 2147483645);
  EXPECT_EQ(int(Form13->SpinEdit2->MinValue), -2147483645);
  EXPECT_EQ(Form13->Color, Lg::formback);
  EXPECT_EQ(AnsiString(Form18->RichEdit1->Text), ui::history_resource("HISTRU"));
  EXPECT_EQ(int(Form18->RichEdit2->MaxLength), 2147483645);
  Form1->N10Click(Form1->N10);
}

// The palette window first made after a mode switch opens on the page the switch turns an
// existing one to: the grid in 8-bit mode, the RGB page in 24-bit mode.
TEST_F(ProgramLife, PaletteWindowMadeAfterAModeSwitchOpensOnThatModesPage) {
  write_file(folder.file("pal256.bmp"), "BM");   // not a first run: no quick course
  EXPECT_FALSE(Form4->RunStartupSequence());
  for (const bool eight_bit : {true, false}) {
    SCOPED_TRACE(eight_bit ? "8-bit" : "24-bit");
    if (Unit1::OldMode != eight_bit) {
      platform::ModalAnswer yes;   // switch and clear
      yes.action = [] { Form12->Panel2Click(Form12->Panel2); };
      platform::queue_modal_answer(yes);
      Form1->Image6Click(Form1->Image6);
    }
    ASSERT_EQ(Unit1::OldMode, eight_bit);
    unmake(Unit3::Form3);
    EXPECT_EQ(int(Form3->PageControl1->ActivePageIndex), eight_bit ? 0 : 2);
    EXPECT_EQ(Unit3::krx, eight_bit ? 0 : 2);
  }
  EXPECT_EQ(answers.remaining(), 0);
}

// The start-up reads chat.ini and makes the first nick without the IRC settings window, prepares
// neither the painting script's nor the 3D editor's pane, and lists the MIDI outputs without the
// music generator: each window, made on its first use, comes up as a window made at start would
// have, a language switch later too (the palette window on its mode's page).
TEST_F(ProgramLife, WindowsTheStartUpSetsUpAreMadeOnFirstUseWithWhatItGaveThem) {
  write_file(folder.file("pal256.bmp"), "BM");   // not a first run: no quick course
  for (const bool file_there : {true, false}) {
    SCOPED_TRACE(file_there ? "chat.ini present" : "no chat.ini");
    std::filesystem::remove(folder.file("chat.ini"));
    if (file_there)
      write_file(folder.file("chat.ini"),
                 crlf_lines({"irc.example.org", "7000", "Zed", "", "zed@example.org", "Zed Q", "#one,#two",
                             "Tahoma", "12", "0"}));
    unmake(Unit17::Form17);
    unmake(Unit30::Form30);
    unmake(Unit37::Form37);
    unmake(Unit41::Form41);
    unmake(Unit3::Form3);
    unmake(Unit23::Form23);
    const int start = Lg::CurLang;
    const AnsiString scene_first_line = ui::gr2_text(21);
    EXPECT_FALSE(Form4->RunStartupSequence());
    EXPECT_EQ(Form17.made(), nullptr);
    EXPECT_EQ(Form30.made(), nullptr);
    EXPECT_EQ(Form37.made(), nullptr);
    EXPECT_EQ(Form41.made(), nullptr);
    EXPECT_EQ(Form3.made(), nullptr);
    EXPECT_EQ(Form23.made(), nullptr);
    const std::string file = read_file(folder.file("chat.ini"));
    Form1->N10Click(Form1->N10);

    TForm30* chat = Form30;   // first use
    const auto text = [](TEdit* e) { return AnsiString(e->Text).ToUtf8(); };
    if (file_there) {
      EXPECT_EQ(text(chat->Edit1), "irc.example.org");
      EXPECT_EQ(text(chat->Edit3), "Zed");
      EXPECT_EQ(text(chat->Edit5), "#one,#two");
      EXPECT_EQ(text(chat->Edit7), "12");
      EXPECT_TRUE(chat->RadioButton2->Checked);
    } else {
      // Written at start from the window's first values and the nick made then, and read back.
      std::vector<std::string> lines;
      std::istringstream in(file);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      ASSERT_EQ(lines.size(), 10u);
      EXPECT_EQ(lines[0], "irc.ircnet.ru\r");
      EXPECT_NE(lines[2], "guest\r");
      EXPECT_EQ(text(chat->Edit1) + "\r", lines[0]);
      EXPECT_EQ(text(chat->Edit3) + "\r", lines[2]);
      EXPECT_EQ(text(chat->Edit6), "Courier New");
      EXPECT_TRUE(chat->RadioButton1->Checked);
    }
    Form4->SaveChatIni();
    EXPECT_EQ(read_file(folder.file("chat.ini")), file);   // the window holds what was read
    unmake(Unit30::Form30);   // the values held at start went into that window
    EXPECT_EQ(AnsiString(Form30->Edit3->Text).ToUtf8(), "guest");

    EXPECT_EQ(AnsiString(Form41->RichEdit1->Lines->Get(0)), scene_first_line);   // in the start's language
    EXPECT_EQ(Lg::CurLang, 1 - start);
    EXPECT_EQ(Form41->Color, Lg::formback);
    EXPECT_EQ(AnsiString(Form37->RichEdit1->Font->Name), AnsiString("Courier New"));
    Form37->FormShow(Form37);
    EXPECT_NE(AnsiString(Form37->RichEdit1->Text).ToUtf8().find("//code start"), std::string::npos);
    EXPECT_EQ(AnsiString(Form17->Caption).ToUtf8(), Lg::CurLang == 0 ? "Снимок с веб-камеры/ТВ-тюнера" : "Webcam/TV-tuner snapshot");
    EXPECT_EQ(int(Form3->PageControl1->ActivePageIndex), Unit1::OldMode ? 0 : 2);
    EXPECT_EQ(Form3->Color, Lg::formback);
    EXPECT_EQ(Form23->Color, Lg::formback);
    EXPECT_EQ(int(Form23->ComboBox1->Items->Count), 128);
    Form1->N10Click(Form1->N10);
  }
}
