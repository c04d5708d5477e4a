// The system's and Qt's words where they meet the program's texts, with the interface in
// Russian: the C library and Qt give them in UTF-8 (or as Unicode), the program's texts are code
// page 1251, and each reaches the user once converted, never as UTF-8 bytes read as 1251 nor as
// question marks. ctest runs these once more under the ru_RU.UTF-8 locale (system_texts_ru).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/create_forms.h"
#include "app/form4.h"
#include "canvas/form1.h"
#include "net/chat/chat_markup.h"
#include "net/form28.h"
#include "net/form34.h"
#include "net/irc_client.h"
#include "platform/base/file_replace.h"
#include "platform/dialogs.h"
#include "platform/file_mapping.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/wbr/interpreter.h"
#include "soundsrc/mspeech.h"
#include "support/dialog_answers.h"
#include "support/http_responder.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace {
// Puts the program, the C library and Qt into Russian for one test and back to language 1
// afterwards. These settings outlive the test object, so a new one made in SetUp needs its
// counterpart in TearDown.
class RussianSystemTexts : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    app::create_forms();
    Form4->FormCreate(Form4);   // the crash trap's handler, as at start-up
    // What choosing Russian does (Unit1::Recreation): the C library's and Qt's texts follow.
    Lg::CurLang = Lg2::CurLang = 0;
    // A failed ASSERT here ends SetUp and the test body is skipped, but TearDown still runs, so it
    // must cope with a setup that was cut short.
    ASSERT_TRUE(platform::set_system_texts_language(0)) << "the system has no ru_RU.UTF-8 locale (scripts/test_locale makes it)";
    ASSERT_TRUE(platform::set_qt_language(0)) << "Qt's Russian translation (qtbase_ru.qm) is missing";
    // Answers true without opening anything, so no row starts a real browser.
    platform::set_shell_open_for_test([](const AnsiString&) { return true; });
  }
  void TearDown() override {
    // The chat row starts a connection attempt; the connection and the timer are stopped here so
    // that neither goes on working after the test.
    Form28->DoDisconnect();
    Form28->SendTim->Enabled = false;
    Form34->Hide();
    // The chat row sets these two to 1 and 0.
    Unit28::mainmode = 0;
    Unit28::showchat = 1;
    platform::set_shell_open_for_test(nullptr);
    Lg::CurLang = Lg2::CurLang = 1;
    platform::set_qt_language(1);
    platform::set_system_texts_language(1);
  }
  // Files the rows name through folder.file are made and looked for here.
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
};

// The message an exception of the class library carries.
AnsiString message_of(const std::function<void()>& fn) {
  // Catches Exception and what derives from it; another type passes through to the test and fails
  // it there.
  try {
    fn();
  } catch (const Exception& e) {
    return e.Message;
  }
  // Holds none of the expected Russian words, so a call that raises nothing fails its row with a
  // readable reason.
  return "(nothing was raised)";
}

// The line of a generated page from marker on.
AnsiString line_with(const std::string& page, const std::string& marker) {
  const std::size_t at = page.find(marker);
  if (at == std::string::npos) return "(not on the page)";
  // On a last line without a newline, find gives npos; the count is then huge and substr cuts it
  // at the end of the page.
  return AnsiString(page.substr(at, page.find('\n', at) - at));
}

// The access-log analyser on log, its message box answered.
AnsiString analyser_message(const std::string& log) {
  AnsiString seen;
  // Both answers are queued before the click, in the order the dialogs come: first the file
  // dialog, then the message box, whose text lands in seen. If no box appears, seen stays empty
  // and the unused answer shows up in the final remaining() check.
  support::answer_file(log);
  support::answer_message(&seen);
  Form1->RAW1->Click();
  return seen;
}

// A program run whose host fails with the system's words; the reason the run window words.
class FailingHost : public wbr::LinesHost {
public:
  FailingHost() : wbr::LinesHost({"N 8 1 100", "N 8 1 100"}) {}
  void pump() override {}
  // Throws as a line is about to start, so the run has to end with the system's text for EACCES as
  // its reason.
  void line_starting(int) override { throw std::system_error(EACCES, std::system_category(), "host"); }
};

TEST_F(RussianSystemTexts, EveryPlaceGivesTheSystemsWordsAsTheUserReadsThem) {
  const int closed = support::HttpResponder::closed_port();
  support::HttpResponder web{{{"/f.bin", std::string("data")}}};
  // The stream is a temporary: it is closed, and the line written out, at the end of this
  // statement, before a row reads the log.
  std::ofstream(folder.file("access.log")) << "1.1.1.1 - - [01/Jul/2013:00:00:01 +0000] \"GET /a HTTP/1.1\" 200 1 \"-\" \"A\"\n";
  // The folder "no" is never made, so opening this path and creating a file beneath it both fail
  // with "no such file or directory".
  const std::string missing = folder.file("no/such");
  struct Row {
    const char* place;
    const char* russian;   // the words as the user reads them (UTF-8 here, 1251 in the program)
    std::function<AnsiString()> shown;
  };
  // The refused connection has two wordings, "В соединении отказано" from the C library and
  // "Отказано в соединении" from Qt, so these rows also tell whose words were shown. The lambdas
  // run later, in the loop, and one at a time; they capture locals by reference.
  const Row rows[] = {
      {"chat: a refused connection", "Ошибка соединения (В соединении отказано)",
       [&] {
         Unit28::mainmode = 1;
         Unit28::showchat = 0;
         net::IrcClient& c = *Form28->IdIRC1;
         c.Host = "127.0.0.1";
         c.Port = closed;
         Form28->DoConnect();
         AnsiString failed;
         // Fetches the program's own wording of the failure, so that the wait below looks for the
         // text the page will carry.
         Lg::TVX(1, failed);
         const auto page = [&] { return AnsiString(support::read_file(folder.file("chat.htm"))); };
         // The refusal arrives through the message loop, so the page is read afresh at each check.
         // A timeout is not tested here: the row then fails on the text it returns.
         support::pump_until([&] { return page().Pos(failed + " (") > 0; }, 10000);
         return line_with(page().str(), failed.str());
       }},
      {"download: a refused connection, in Qt's words", "Ошибка скачивания (0 байт): Отказано в соединении",
       [&] {
         // The label is read straight after this call without pumping messages, so the failure
         // must already be shown when StartDownload returns.
         Form34->StartDownload(AnsiString("http://127.0.0.1:" + std::to_string(closed) + "/f.bin"),
                               AnsiString(folder.file("f.bin")));
         return AnsiString(Form34->Label2->Caption);
       }},
      {"download: a target in a folder that does not exist", "Ошибка скачивания (0 байт): Нет такого файла или каталога",
       [&] {
         // The responder does serve f.bin, which leaves the target's missing folder as the cause
         // of the failure.
         Form34->StartDownload(AnsiString(web.root() + "f.bin"), AnsiString(missing + "/f.bin"));
         return AnsiString(Form34->Label2->Caption);
       }},
      {"log analyser: a log that is not there", "Нет такого файла или каталога",
       [&] { return analyser_message(missing); }},
      {"log analyser: a report that cannot be written", "Это каталог",
       [&] {
         // A folder in the place of the report makes opening it for writing fail with EISDIR,
         // although the log itself is readable.
         std::filesystem::create_directory(folder.file("rawlog.htm"));
         const AnsiString seen = analyser_message(folder.file("access.log"));
         std::filesystem::remove(folder.file("rawlog.htm"));
         return seen;
       }},
      {"file stream", "Нет такого файла или каталога",
       [&] { return message_of([&] { TFileStream f(AnsiString(missing), fmOpenRead); }); }},
      {"string list", "Нет такого файла или каталога",
       [&] { return message_of([&] { TStringList().LoadFromFile(AnsiString(missing)); }); }},
      {"whole-file save", "Нет такого файла или каталога",
       [&] { return message_of([&] { platform::save_whole_file(AnsiString(missing + "/f"), [](TFileStream&) {}); }); }},
      {"file mapping", "Нет такого файла или каталога",
       [&] { return message_of([&] { platform::FileMapping m{AnsiString(missing)}; }); }},
      {"browser: the error page of a failure", "Нет такого файла или каталога",
       [&] {
         // The action is queued before the click that opens the window. The exception thrown
         // inside guarded stands for a failure in a handler, and its text is then looked up in
         // error.htm.
         support::answer_window([] {
           platform::guarded([] { throw std::system_error(ENOENT, std::system_category(), "page"); });
         });
         Form1->N73->Click();
         // TearDown does not reset this flag, so the row does it.
         Unit28::na = false;
         return line_with(support::read_file(folder.file("error.htm")), "<span class=\"Normalr\">");
       }},
      {"speech: a file it cannot write", "Нет такого файла или каталога",
       [&] {
         TMSpeech speech(nullptr);
         speech.Output = soFile;
         speech.SelectEngine("English (Great Britain)");
         speech.Filename = AnsiString(missing + "/s.wav");
         speech.Text()->Text = "a";
         bool ended = false;
         // Set before Speak, so that a stop reported during the call itself is not missed.
         speech.OnStop = [&](TObject*) { ended = true; };
         speech.Speak();
         support::pump_until([&] { return ended; }, 10000);
         return speech.LastError();
       }},
      {"sound program: a failure in the system's words", "Отказано в доступе",
       [&] {
         FailingHost host;
         wbr::MemorySound sound;
         wbr::RunState state;
         return AnsiString(wbr::run_program(host, sound, state).reason.arg);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.place);
    const AnsiString shown = r.shown();
    // Pos counts from 1 and gives 0 when nothing is found. The expected words are converted to
    // 1251 first, so UTF-8 bytes left in the text do not match: "Э" is the one byte DD in 1251 but
    // D0 AD in UTF-8. A substring is enough, as messages may add a file name or other text.
    EXPECT_GT(shown.Pos(AnsiString::FromUtf8(r.russian)), 0) << shown.ToUtf8();
  }
  // An answer left over means that a dialog some row counted on did not appear.
  EXPECT_EQ(answers.remaining(), 0);
}
}  // namespace
