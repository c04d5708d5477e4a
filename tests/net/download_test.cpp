// The download window's loop over local addresses (no outside network), its result line and
// the command that asks for the address and the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

#include <QTimer>

#include <unistd.h>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/form34.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/net/http_fetch.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "net/download_meter.h"
#include "platform/bitmap.h"
#include "platform/keyboard.h"
#include "support/fake_http.h"
#include "support/http_responder.h"
#include "support/own_process.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "support/test_clock.h"
#include "ui/form12.h"
#include "ui/form33.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
class Download : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
  }
  void TearDown() override { Form34->Hide(); }
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
};

TEST_F(Download, LocalFileArrivesWholeAndTheResultLineSaysSo) {
  std::string data(5000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
  std::ofstream(folder.file("source.bin"), std::ios::binary) << data;
  Form34->Panel2->Font->Color = clGray;
  Form34->StartDownload("file://" + AnsiString(folder.file("source.bin")), AnsiString(folder.file("copy.bin")));
  EXPECT_EQ(support::read_file(folder.file("copy.bin")), data);
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading complete (5000 bytes)");
  EXPECT_TRUE(TFontStyles(Form34->Label2->Font->Style).Contains(fsBold));
  EXPECT_EQ(Form34->Panel2->Font->Color, clBlack);
  EXPECT_EQ(AnsiString(Form34->Label1->Caption), "Downloading file file://" + AnsiString(folder.file("source.bin")));
  EXPECT_EQ(AnsiString(Form34->Label4->Caption).Pos("Elapsed time: "), 1);
}

// The folder holds exactly these names (a failed download leaves no part file behind).
void expect_only_in_folder(const std::string& folder, std::vector<std::string> names) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) found.push_back(e.path().filename().string());
  std::sort(found.begin(), found.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(found, names);
}

TEST_F(Download, AddressThatCannotBeOpenedLeavesNoFileAndAnError) {
  const std::string unused = "http://127.0.0.1:" + std::to_string(support::HttpResponder::closed_port()) + "/nothing";
  std::filesystem::create_directory(folder.file("dl"));
  // The result line says why, in the system's words.
  const std::pair<std::string, std::string> addresses[] = {
      {unused, "Downloading error (0 bytes): Connection refused"},
      {"nosuchscheme://x", "Downloading error (0 bytes): Protocol \"nosuchscheme\" is unknown"},
      {"file://", "Downloading error (0 bytes): Cannot open file:///: Path is a directory"}};
  for (const auto& [url, said] : addresses) {
    Form34->StartDownload(AnsiString(url), AnsiString(folder.file("dl/out.bin")));
    expect_only_in_folder(folder.file("dl"), {});
    EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), said) << url;
  }
  // An older file of the target's name stays as it was.
  std::ofstream(folder.file("dl/out.bin")) << "older";
  Form34->StartDownload(AnsiString(unused), AnsiString(folder.file("dl/out.bin")));
  EXPECT_EQ(support::read_file(folder.file("dl/out.bin")), "older");
  expect_only_in_folder(folder.file("dl"), {"out.bin"});
  // Names that cannot be a file of their own are refused before anything is asked of the network.
  for (const char* name : {"dl/.", "dl/..", "dl/"}) {
    Form34->Label2->Caption = "";
    Form34->StartDownload(AnsiString(unused), AnsiString(folder.file(name)));
    EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading error (0 bytes)") << name;
  }
  expect_only_in_folder(folder.file("dl"), {"out.bin"});
}

// A file that cannot be made where the user asked (no such folder, a file in the folder's
// place, a folder that is read-only) is a failure with the system's words on the result line.
TEST_F(Download, TargetThatCannotBeMadeIsAnErrorThatSaysWhy) {
  support::HttpResponder server({{"/f.bin", std::string("hello")}});
  std::ofstream(folder.file("plain")) << "a file";
  std::filesystem::create_directory(folder.file("ro"));
  std::filesystem::permissions(folder.file("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::vector<std::pair<std::string, std::string>> targets = {{"no/such/folder/f", "No such file or directory"},
                                                              {"plain/f", "Not a directory"}};
  if (::geteuid() != 0) targets.push_back({"ro/f", "Permission denied"});   // the superuser writes anyway
  for (const auto& [target, why] : targets) {
    Form34->StartDownload(AnsiString(server.root() + "f.bin"), AnsiString(folder.file(target)));
    EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), "Downloading error (0 bytes): " + why) << target;
    EXPECT_EQ(Form34->Panel2->Font->Color, clBlack);
  }
  std::filesystem::permissions(folder.file("ro"), std::filesystem::perms::owner_all);
  expect_only_in_folder(folder.file("ro"), {});
}

// Without its module the HTTP service fails every request with the reason, and nothing reaches
// the network; with the module back the same download arrives.
TEST_F(Download, MissingHttpModuleIsANetworkErrorThatSaysSo) {
  support::HttpResponder server({{"/f.bin", std::string("hello")}});
  std::filesystem::create_directory(folder.file("dl"));
  struct Restore {
    ~Restore() { platform::use_http_module_for_test("http"); }
  } restore;
  platform::use_http_module_for_test("no_such_http");
  Form34->StartDownload(AnsiString(server.root() + "f.bin"), AnsiString(folder.file("dl/out.bin")));
  const std::string said = AnsiString(Form34->Label2->Caption).str();
  EXPECT_EQ(said.rfind("Downloading error (0 bytes): The HTTP module could not be loaded: ", 0), 0u) << said;
  EXPECT_NE(said.find("no_such_http.so"), std::string::npos) << said;
  EXPECT_EQ(platform::http_get_head(server.root() + "f.bin", 100, "net_tests"), "");
  expect_only_in_folder(folder.file("dl"), {});
  EXPECT_EQ(server.requests(), 0);

  platform::use_http_module_for_test("http");
  Form34->StartDownload(AnsiString(server.root() + "f.bin"), AnsiString(folder.file("dl/out.bin")));
  EXPECT_EQ(support::read_file(folder.file("dl/out.bin")), "hello");
  EXPECT_EQ(platform::http_get_head(server.root() + "f.bin", 100, "net_tests"), "hello");
}

// An announced length too long for the time left to be written shows that time as unknown, never
// as a wrapped number.
TEST_F(Download, AHugeAnnouncedLengthShowsTheTimeLeftAsUnknown) {
  support::TestClock clock(5000);
  auto script = std::make_shared<support::FakeDownloadScript>();
  script->length = std::numeric_limits<std::int64_t>::max();
  script->blocks = {1024, 1024};
  script->before_read = [&clock](int i) {
    if (i == 1) clock.now += 2000;
  };
  support::HttpServiceGuard fake(script);
  Form34->StartDownload("http://h.example.org/f", AnsiString(folder.file("f.bin")));
  EXPECT_EQ(AnsiString(Form34->Label4->Caption).str(), "Elapsed time: 00:00:02");
  EXPECT_EQ(AnsiString(Form34->Label5->Caption).str(), "Estimated finish time: --:--:--");
}

TEST_F(Download, TimeTexts) {
  const struct {
    std::uint32_t se;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {61, "00:01:01"}, {3599, "00:59:59"}, {3725, "01:02:05"}, {360000, "100:00:00"}, {360000 + 62, "100:01:02"}, {4294967295u, "1193046:28:15"}};
  for (const auto& c : cases) EXPECT_EQ(Form34->GetTimeFromSec(c.se), c.text) << c.se;
}

std::string pattern(std::size_t n) {
  std::string data(n, '\0');
  for (std::size_t i = 0; i < n; ++i) data[i] = char((i * 131 + i / 4099) & 0xFF);
  return data;
}

// Whether the progress picture shows what draw draws.
bool picture_shows(const std::function<void()>& draw) {
  TBitmap shown;
  shown.Assign(Form34->Image1->Picture->Bitmap);
  draw();
  const TBitmap* expected = Form34->Image1->Picture->Bitmap;
  bool same = shown.Width == expected->Width && shown.Height == expected->Height;
  for (int y = 0; same && y < shown.Height; ++y)
    same = std::equal(shown.row32(y), shown.row32(y) + shown.Width, expected->row32(y));
  Form34->Image1->Picture->Bitmap->Assign(&shown);
  return same;
}

// Whether it shows what draw_progress draws for these values.
bool picture_shows(int progress, std::int64_t total, const AnsiString& length_text) {
  return picture_shows([&] { Form34->draw_progress(progress, total, length_text); });
}

TEST_F(Download, LargeFileOverHttpArrivesByteIdenticalWithTheProgramAsAgent) {
  const std::string data = pattern(20971520);
  support::HttpResponder server({{"/big.bin", data}});
  Form34->StartDownload(AnsiString(server.root() + "big.bin"), AnsiString(folder.file("big.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading complete (20971520 bytes)");
  EXPECT_TRUE(support::read_file(folder.file("big.bin")) == data);
  EXPECT_NE(server.last_request().find("User-Agent: net_tests\r\n"), std::string::npos) << server.last_request();
  EXPECT_TRUE(picture_shows(1000, 20971520, "20480"));   // a full bar
  EXPECT_TRUE(Form34->Visible);
}

TEST_F(Download, ChunkedAnswerHasNoLengthAndSweeps) {
  support::HttpResponder server({});
  const std::string data = pattern(5000);
  server.set_raw_answer("/c", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                              "fa0\r\n" + data.substr(0, 4000) + "\r\n3e8\r\n" + data.substr(4000) + "\r\n0\r\n\r\n");
  Form34->StartDownload(AnsiString(server.root() + "c"), AnsiString(folder.file("c.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading complete (5000 bytes)");
  EXPECT_EQ(support::read_file(folder.file("c.bin")), data);
  bool sweeping = false;   // a few thousandths of a sweep, one for each read
  for (int p = 1; p < 30 && !sweeping; ++p) sweeping = picture_shows(p, 5000, "Unknown");
  EXPECT_TRUE(sweeping);
  EXPECT_EQ(AnsiString(Form34->Label5->Caption), "");   // no remaining time without a length

  // Exactly: five blocks and the end read six times.
  auto script = std::make_shared<support::FakeDownloadScript>();
  script->blocks = {1024, 1024, 1024, 1024, 1024};
  {
    support::HttpServiceGuard fake(script);
    Form34->StartDownload("http://h.example.org/f", AnsiString(folder.file("f.bin")));
  }
  EXPECT_TRUE(picture_shows(6, 5120, "Unknown"));
  EXPECT_FALSE(picture_shows(7, 5120, "Unknown"));
  EXPECT_EQ(script->last_agent, "net_tests");
}

TEST_F(Download, ShortBodyErrorStatusAndFailedReadAreErrors) {
  support::HttpResponder server({});
  server.set_raw_answer("/half", "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\nConnection: close\r\n\r\n" +
                                     std::string(2000, 'h'));
  server.set_raw_answer("/500", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\noops!");
  Form34->StartDownload(AnsiString(server.root() + "half"), AnsiString(folder.file("half.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), "Downloading error (2000 bytes): the connection ended before the data did");
  EXPECT_FALSE(std::filesystem::exists(folder.file("half.bin")));
  Form34->StartDownload(AnsiString(server.root() + "missing"), AnsiString(folder.file("404.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), "Downloading error (0 bytes): HTTP 404 Not Found");
  EXPECT_FALSE(std::filesystem::exists(folder.file("404.bin")));
  Form34->StartDownload(AnsiString(server.root() + "500"), AnsiString(folder.file("500.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), "Downloading error (0 bytes): HTTP 500 Internal Server Error");
  EXPECT_FALSE(std::filesystem::exists(folder.file("500.bin")));
  // A full disk: the device that is always full takes no byte.
  if (std::filesystem::exists("/dev/full")) {
    Form34->StartDownload(AnsiString(server.root() + "half"), "/dev/full");
    EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), "Downloading error (1024 bytes): No space left on device");
  }
  // A named pipe is no file to save into: refused at once, never opened (its open waited for a
  // reader, and the program froze).
  const support::NamedPipe pipe(folder.file("pipe.bin"));
  ASSERT_TRUE(pipe.ok());
  EXPECT_FALSE(pipe.opened_by([&] { Form34->StartDownload(AnsiString(server.root() + "half"), AnsiString(pipe.path())); }));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), "Downloading error (0 bytes): Not a regular file");
  server.set_raw_answer("/zero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  Form34->StartDownload(AnsiString(server.root() + "zero"), AnsiString(folder.file("zero.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading complete (0 bytes)");

  auto script = std::make_shared<support::FakeDownloadScript>();
  script->length = 4096;
  script->blocks = {1024, -1};
  support::HttpServiceGuard fake(script);
  Form34->StartDownload("http://h.example.org/f", AnsiString(folder.file("f.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading error (1024 bytes)");   // the service said no cause
}

// Esc hides the window and ends the download: the file keeps what arrived, in place of an older
// one (its name was chosen and confirmed before); cancelled before the answer came, or after its
// head but before any byte, there is nothing to keep and the older file stays. While a download
// waits for its server, the window shows nothing of the one before.
TEST_F(Download, EscapeHidesTheWindowAndTheFileKeepsWhatArrived) {
  support::HttpResponder server({});
  const std::string part = pattern(100000);
  server.set_raw_answer("/slow", "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + part, true);
  server.set_raw_answer("/head", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", true);
  server.set_raw_answer("/silent", "", true);
  std::filesystem::create_directory(folder.file("dl"));
  enum When { Midway, AfterTheHead, BeforeTheAnswer };
  for (const When when : {Midway, AfterTheHead, BeforeTheAnswer}) {
    SCOPED_TRACE(when == Midway ? "after the first block" : when == AfterTheHead ? "after the head" : "before the answer");
    std::ofstream(folder.file("dl/slow.bin")) << "older";
    Unit34::cancflag = false;
    // Esc goes down and up in the window at once, once the first block has been shown, or once
    // the head has come (the loop has made the file the data go to).
    std::string line_while_waiting = "not seen";
    bool picture_blank_while_waiting = false;
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&] {
      if (when == Midway && AnsiString(Form34->Label4->Caption).IsEmpty()) return;
      if (when == AfterTheHead && std::distance(std::filesystem::directory_iterator(folder.file("dl")), {}) < 2) return;
      if (when == BeforeTheAnswer) {
        line_while_waiting = AnsiString(Form34->Label2->Caption).str();
        picture_blank_while_waiting = picture_shows([] { Form34->clear_progress(); });
      }
      esc.stop();
      WORD key = VK_ESCAPE;
      Form34->FormKeyDown(Form34, key, TShiftState());
      Form34->FormKeyUp(Form34, key, TShiftState());
    });
    esc.start(0);
    Form34->Label4->Caption = "";
    const char* path = when == Midway ? "slow" : when == AfterTheHead ? "head" : "silent";
    Form34->StartDownload(AnsiString(server.root() + path), AnsiString(folder.file("dl/slow.bin")));
    EXPECT_FALSE(Form34->Visible);
    EXPECT_TRUE(Unit34::cancflag);
    const std::string kept = support::read_file(folder.file("dl/slow.bin"));
    if (when == Midway) {
      ASSERT_FALSE(kept.empty());
      EXPECT_EQ(kept, part.substr(0, kept.size()));
    } else {
      EXPECT_EQ(kept, "older");
    }
    expect_only_in_folder(folder.file("dl"), {"slow.bin"});
    // The result line went into the hidden window.
    EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(),
              "Downloading cancelled (" + std::to_string(when == Midway ? kept.size() : 0) + " bytes)");
    EXPECT_EQ(Form34->Panel2->Font->Color, clBlack);
    if (when == BeforeTheAnswer) {
      EXPECT_EQ(line_while_waiting, "");
      EXPECT_TRUE(picture_blank_while_waiting);
    }
  }
}

// Yes to the exit question while a download runs (from a server that never stops sending): the
// download ends as Cancel ends it, keeping what arrived, and only then does the program exit.
TEST_F(Download, ExitDuringADownloadEndsTheDownloadFirst) {
  support::in_own_process([this] {
    support::HttpResponder server({});
    const std::string block = pattern(4096);
    server.set_endless_answer("/endless", "HTTP/1.1 200 OK\r\n\r\n", block);
    std::filesystem::create_directory(folder.file("dl"));
    bool asked = false;
    QTimer exit;   // once bytes have been shown, the user asks to exit and answers Yes
    QObject::connect(&exit, &QTimer::timeout, [&] {
      if (AnsiString(Form34->Label4->Caption).IsEmpty()) return;
      exit.stop();
      asked = true;
      platform::queue_modal_answer({0, [] { Form12->Panel2Click(Form12->Panel2); }, {}, 0});
      Form1->N5Click(nullptr);
      EXPECT_FALSE(Unit1::quitting);
      EXPECT_NE(Unit1::bm, nullptr);
    });
    bool budget_spent = false;
    QTimer::singleShot(30000, [&budget_spent] {   // fails the test instead of downloading for ever
      budget_spent = true;
      Unit34::cancflag = true;
    });
    Form34->Label4->Caption = "";
    exit.start(0);
    Form34->StartDownload(AnsiString(server.root() + "endless"), AnsiString(folder.file("dl/endless.bin")));
    ASSERT_FALSE(budget_spent) << "the exit did not end the download";
    EXPECT_TRUE(asked);
    EXPECT_FALSE(Unit1::quitting);
    const std::string kept = support::read_file(folder.file("dl/endless.bin"));
    ASSERT_FALSE(kept.empty());
    std::string expected;
    while (expected.size() < kept.size()) expected += block;
    EXPECT_TRUE(kept == expected.substr(0, kept.size()));
    EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), "Downloading cancelled (" + std::to_string(kept.size()) + " bytes)");
    ASSERT_TRUE(support::pump_until([] { return Application->Terminated(); }));
    EXPECT_TRUE(Unit1::quitting);
  });
}

// Transfers that break are errors and never replace an older file: chunked bodies framed
// wrongly or cut before their last chunk, a server that goes quiet mid-way, and one that never
// answers; the good answers beside them replace it.
TEST_F(Download, BrokenTransfersAreErrorsAndKeepTheOlderFile) {
  const std::string ok = "HTTP/1.1 200 OK\r\n", chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
  const struct {
    const char* path;
    std::string answer;
    bool hold_open;
    const char* said;   // the result line; an empty body means the older file stays
    std::string body;
  } cases[] = {
      {"/badsize", chunked + "5\r\nhello\r\nzz\r\nworld\r\n0\r\n\r\n", false,
       "Downloading error (0 bytes): the server's answer is not valid HTTP", ""},
      {"/badhead", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false,
       "Downloading error (0 bytes): the server's answer is not valid HTTP", ""},
      {"/cut", chunked + "a\r\n01234", false, "Downloading error (5 bytes): the connection ended before the data did", ""},
      {"/nolast", chunked + "5\r\nhello\r\n", false, "Downloading error (5 bytes): the connection ended before the data did", ""},
      {"/quiet", ok + "Content-Length: 100\r\n\r\n0123456789", true, "Downloading error (10 bytes): the server stopped answering", ""},
      {"/silent", "", true, "Downloading error (0 bytes): the server stopped answering", ""},
      {"/short", ok + "Content-Length: 100\r\n\r\n0123456789", false,
       "Downloading error (10 bytes): the connection ended before the data did", ""},
      {"/chunks", chunked + "5;x=1\r\nhello\r\n6\r\n world\r\n0\r\nX-Sum: 1\r\n\r\n", true,
       "Downloading complete (11 bytes)", "hello world"},
      {"/length", ok + "Content-Length: 5\r\n\r\nhello", true, "Downloading complete (5 bytes)", "hello"},
      {"/toclose", ok + "\r\nuntil the end", false, "Downloading complete (13 bytes)", "until the end"},
  };
  support::HttpResponder server({});
  for (const auto& c : cases) server.set_raw_answer(c.path, c.answer, c.hold_open);
  platform::set_download_stall_limit_for_test(300);
  std::filesystem::create_directory(folder.file("dl"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::ofstream(folder.file("dl/out.bin")) << "older";
    Form34->StartDownload(AnsiString(server.root() + (c.path + 1)), AnsiString(folder.file("dl/out.bin")));
    EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), c.said);
    EXPECT_EQ(support::read_file(folder.file("dl/out.bin")), c.body.empty() ? "older" : c.body);
    expect_only_in_folder(folder.file("dl"), {"out.bin"});
  }
  platform::set_download_stall_limit_for_test(0);
}

// Redirects are followed, relative or whole, up to a bound; an error page at the end is no file.
TEST_F(Download, RedirectsAreFollowedWithinABound) {
  support::HttpResponder server(std::map<std::string, std::string>{{"/there.bin", "arrived"}});
  const std::string found = "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: ";
  server.set_raw_answer("/rel", found + "there.bin\r\n\r\n");
  server.set_raw_answer("/abs", "HTTP/1.1 301 Moved\r\nLocation: " + server.root() + "rel\r\n\r\n");
  server.set_raw_answer("/loop", found + "/loop\r\n\r\n");
  server.set_raw_answer("/gone", found + "/nothing-here\r\n\r\n");
  Form34->StartDownload(AnsiString(server.root() + "abs"), AnsiString(folder.file("a.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading complete (7 bytes)");
  EXPECT_EQ(support::read_file(folder.file("a.bin")), "arrived");
  EXPECT_EQ(server.paths(), (std::vector<std::string>{"/abs", "/rel", "/there.bin"}));
  const std::pair<const char*, const char*> ends[] = {{"loop", "Downloading error (0 bytes): too many redirects"},
                                                      {"gone", "Downloading error (0 bytes): HTTP 404 Not Found"}};
  for (const auto& [path, said] : ends) {
    Form34->StartDownload(AnsiString(server.root() + path), AnsiString(folder.file("b.bin")));
    EXPECT_EQ(AnsiString(Form34->Label2->Caption).str(), said) << path;
    EXPECT_FALSE(std::filesystem::exists(folder.file("b.bin"))) << path;
  }
  EXPECT_EQ(server.requests_for("/loop"), 21);
  // Our own words come in the user's language.
  Lg::CurLang = Lg2::CurLang = 0;
  Form34->StartDownload(AnsiString(server.root() + "loop"), AnsiString(folder.file("b.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption).ToUtf8(), "Ошибка скачивания (0 байт): слишком много перенаправлений");
}

TEST_F(Download, KeysActOnlyOnTheirOwnReleaseAndOkOnlyAtTheEnd) {
  auto script = std::make_shared<support::FakeDownloadScript>();
  script->blocks = {1024, 1024};
  bool visible_after_enter = false;
  script->before_read = [&](int i) {
    if (i != 1) return;
    WORD enter = VK_RETURN, other = 'A';
    Form34->FormKeyDown(Form34, enter, TShiftState());
    Form34->FormKeyUp(Form34, enter, TShiftState());   // OK is grey: nothing
    visible_after_enter = Form34->Visible;
    WORD esc = VK_ESCAPE;
    Form34->FormKeyDown(Form34, other, TShiftState());
    Form34->FormKeyUp(Form34, esc, TShiftState());   // went down elsewhere: nothing
  };
  support::HttpServiceGuard fake(script);
  Form34->Panel2->Font->Color = clGray;
  Form34->StartDownload("http://h.example.org/f", AnsiString(folder.file("f.bin")));
  EXPECT_TRUE(visible_after_enter);
  EXPECT_TRUE(Form34->Visible);
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading complete (2048 bytes)");
  WORD enter = VK_RETURN;
  Form34->FormKeyDown(Form34, enter, TShiftState());
  Form34->FormKeyUp(Form34, enter, TShiftState());
  EXPECT_FALSE(Form34->Visible);
}

TEST_F(Download, SecondDownloadWhileOneRunsIsRefused) {
  auto script = std::make_shared<support::FakeDownloadScript>();
  script->blocks = {1024, 1024, 1024};
  int asked_reads = -1;
  script->before_read = [&](int i) {
    if (i != 1) return;
    Form1->N148->Click();   // asks nothing: no modal answer is queued
    Form34->StartDownload("http://h.example.org/second", AnsiString(folder.file("second.bin")));
    asked_reads = script->reads;
  };
  support::HttpServiceGuard fake(script);
  Form34->StartDownload("http://h.example.org/first", AnsiString(folder.file("first.bin")));
  EXPECT_EQ(asked_reads, 2);   // the second start read nothing
  EXPECT_EQ(script->last_url, "http://h.example.org/first");
  EXPECT_FALSE(std::filesystem::exists(folder.file("second.bin")));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading complete (3072 bytes)");
  EXPECT_FALSE(Form34->Downloading());
}

TEST(DownloadMeter, SpeedProgressAndRemainingTime) {
  const struct {
    std::int64_t total;
    std::uint32_t ms;
    std::int64_t value;
    int unit;
  } speeds[] = {{1000, 0, 0, 0},          {10240, 1000, 10240, 0},          {10241, 1000, 10, 1},
                {10485760, 1000, 10240, 1}, {10486784, 1000, 10, 2},        {5, 2000, 2, 0}};
  for (const auto& s : speeds) {
    const net::Speed got = net::download_speed(s.total, s.ms);
    EXPECT_EQ(got.value, s.value) << s.total;
    EXPECT_EQ(got.unit, s.unit) << s.total;
  }
  EXPECT_EQ(net::download_progress(1000, 5, -1), 0);   // past 1000 blocks the sweep starts again
  EXPECT_EQ(net::download_progress(999, 5, -1), 1000);
  EXPECT_EQ(net::download_progress(0, 512, 2048), 250);
  EXPECT_EQ(net::download_progress(0, 0, 0), 1000);   // an announced 0 divides nothing
  EXPECT_EQ(net::download_progress(0, 9000, 4000), 1000);
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t k2p62 = std::int64_t(1) << 62;
  const struct {
    std::uint32_t elapsed;
    std::int64_t total, length;
    std::optional<std::uint32_t> left;   // none: too long for the window to write
  } remaining[] = {
      {10, 250, 1000, 30u},
      {10, 2000, 1000, 0u},   // past the announced length
      {10, 0, 1000, 0u},      // before the first byte
      {10, 5, 0, 0u},
      // Huge lengths: the product passes 64 bits, the time is still exact.
      {10, k2p62, kMax, 9u},
      {4294967295u, k2p62, kMax, 4294967294u},
      {1, 1, std::int64_t(1) << 32, 4294967295u},   // the longest time the window writes
      {1, 1, (std::int64_t(1) << 32) + 1, std::nullopt},
      {1, 1, kMax, std::nullopt},
  };
  for (const auto& r : remaining)
    EXPECT_EQ(net::remaining_seconds(r.elapsed, r.total, r.length), r.left)
        << r.elapsed << " " << r.total << " " << r.length;

  app::create_forms();
  Lg::CurLang = Lg2::CurLang = 1;
  Form34->show_speed(net::scale_speed(10240));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Speed: 10240 bytes/sec");
  Form34->show_speed(net::scale_speed(10241));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Speed: 10 Kbytes/sec");
  Form34->show_speed(net::scale_speed(20 * 1048576));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Speed: 20 Mbytes/sec");
  Lg::CurLang = Lg2::CurLang = 0;
  Form34->show_speed(net::scale_speed(10241));
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), ui::gr_text(727) + "10" + ui::gr_text(725));
  EXPECT_EQ(ui::gr_text(727).ToUtf8(), "Скорость: ");
  Lg::CurLang = Lg2::CurLang = 1;
}

TEST_F(Download, CommandProposesTheNameAfterTheLastSlashAndKeepsTheAddress) {
  std::ofstream(folder.file("a.txt"), std::ios::binary) << "abc";
  const struct {
    std::string url;
    const char* proposed;
  } cases[] = {{"file://" + folder.file("a.txt"), "a.txt"},
               {"http://h.example.org/dir/", ""},
               {"c:\\x?y", "cxy"},
               {"http://h.example.org/get?f=a:b", "getf=ab"}};
  for (const auto& c : cases) {
    platform::ModalAnswer input;
    input.action = [&c] { Form33->RichEdit1->Text = AnsiString(c.url); };
    input.result = mrOk;
    platform::queue_modal_answer(input);
    AnsiString proposed;
    platform::ModalAnswer save;
    save.action = [&proposed] { proposed = Form1->SaveDialog1->FileName; };
    save.result = c.proposed == std::string("a.txt") ? 1 : 0;
    save.file_name = folder.file("got.txt");
    platform::queue_modal_answer(save);
    Form1->N148->Click();
    EXPECT_EQ(proposed, c.proposed) << c.url;
    EXPECT_EQ(Unit1::lasturl, AnsiString(c.url));
    EXPECT_EQ(answers.remaining(), 0);
  }
  EXPECT_EQ(support::read_file(folder.file("got.txt")), "abc");

  Unit1::lasturl = "kept";
  platform::queue_modal_result(mrCancel);
  Form1->N148->Click();
  EXPECT_EQ(Unit1::lasturl, "kept");
}
}  // namespace
