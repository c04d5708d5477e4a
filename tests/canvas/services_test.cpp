// Time synchronisation against a loopback server (the machine's clock is never touched) and
// the battery indicator over a made-up power-supply folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QTimer>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/sntp.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/devices/power_supply.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"
#include "support/sntp_responder.h"
#include "ui/form12.h"
#include "ui/form33.h"
#include "ui/lg.h"

namespace {
// Refuses or accepts a clock change as the test decides and counts only the accepted ones; the
// offset itself is ignored. The counter is borrowed from the fixture, so this object must not be
// used once the fixture is gone.
class FakeClock : public net::SystemClock {
public:
  FakeClock(bool allowed, int* shifts) : m_allowed(allowed), m_shifts(shifts) {}
  bool shift(double) override {
    if (m_allowed) ++*m_shifts;
    return m_allowed;
  }
private:
  bool m_allowed;
  int* m_shifts;
};

// Each test queues answers for the modal windows, clicks C1 and then reads what the second window
// showed. Form1, Form33 and Form12 are globals that outlive a test, so a test sets the port,
// time-out and language it depends on.
class Services : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();   // the windows other suites of this program have not made
    // The expected texts below are English, and the language test leaves the Russian setting
    // behind, so the choice is made again before each test.
    Lg::CurLang = Lg2::CurLang = 1;
  }
  // Runs before the fixture's members are destroyed and even after a failed ASSERT, so the fake
  // never outlasts the shifts counter it points to.
  void TearDown() override { net::set_system_clock_for_test(nullptr); }

  // Runs the command with typed as the server list; returns the message box's text.
  AnsiString synchronise(const AnsiString& typed, int port, bool clock_allowed) {
    net::set_system_clock_for_test(std::make_unique<FakeClock>(clock_allowed, &shifts));
    Form1->IdSNTP1->Port = port;
    Form1->IdSNTP1->ReceiveTimeout = 5000;   // a guard only: loopback answers at once
    // Both answers are queued before the click because Click returns only after the windows have
    // been answered. They are used in order: the first types the server list and confirms it, the
    // second closes the message box.
    platform::ModalAnswer input;
    input.action = [typed] { Form33->RichEdit1->Text = typed; };
    input.result = mrOk;
    platform::queue_modal_answer(input);
    AnsiString message;
    platform::ModalAnswer box;
    // Captures a local by reference, so this answer must be used up inside Click, before the
    // function returns.
    box.action = [&message] { message = Form12->Label1->Caption; };
    box.result = 1;
    platform::queue_modal_answer(box);
    Form1->C1->Click();
    return message;
  }

  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  int shifts = 0;
};

TEST_F(Services, TimeTextPadsTimeNotDay) {
  std::tm t{};
  // tm_mon counts from 0 and tm_year from 1900, so 0 and 124 give January 2024.
  t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 3, t.tm_mday = 7, t.tm_mon = 0, t.tm_year = 124;
  EXPECT_EQ(Form1->GetTimeText(t), "09:05:03 7 jan 2024");
}

TEST_F(Services, SynchronisesWithTheFirstServerThatAnswers) {
  support::SntpResponder server(100.0);
  // The blank entry before the bar is passed over and the second one is asked; lastntp still keeps
  // the text exactly as typed, blank included.
  const AnsiString msg = synchronise(" |127.0.0.1", server.port(), true);
  // rfind with start 0 finds a match only at the beginning, which leaves the changing times after
  // "Before: " unchecked.
  EXPECT_EQ(msg.ToUtf8().rfind("Time was successfully synchronized using server 127.0.0.1\r\nBefore: ", 0), 0u)
      << msg.ToUtf8();
  EXPECT_EQ(shifts, 1);
  EXPECT_EQ(server.answered(), 1);
  EXPECT_EQ(Unit1::lastntp, " |127.0.0.1");
}

// In the language of the interface: the Russian one says it all in Russian.
TEST_F(Services, ClockThatCannotBeSetIsReportedWithTheOffset) {
  // foreign is a word from the other language's text, which must not turn up in the message.
  struct Row { int lang; const char* reason; const char* foreign; };
  const Row rows[] = {{1, " s; the system clock could not be set (no permission).", "часы"},
                      {0, " с; системные часы установить не удалось (нет прав).", "clock"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lang);
    Lg::CurLang = Lg2::CurLang = r.lang;
    support::SntpResponder server(100.0);
    const std::string msg = synchronise("127.0.0.1", server.port(), false).ToUtf8();
    EXPECT_EQ(msg.rfind(ui::gr_text(740).ToUtf8() + "127.0.0.1\r\n127.0.0.1: +", 0), 0u) << msg;
    const std::size_t at = msg.find("127.0.0.1: +");
    ASSERT_NE(at, std::string::npos) << msg;
    EXPECT_NEAR(std::stod(msg.substr(at + 12)), 100.0, 1.0) << msg;
    EXPECT_TRUE(msg.ends_with(r.reason)) << msg;
    EXPECT_EQ(msg.find(r.foreign), std::string::npos) << msg;
  }
  EXPECT_EQ(shifts, 0);
}

TEST_F(Services, NoServerAnswersNamesTheListAsTyped) {
  // The port comes from a responder that is destroyed before the request is sent, so nobody is
  // left to answer on it.
  int port = 0;
  { support::SntpResponder gone(0); port = gone.port(); }
  const AnsiString msg = synchronise(" 127.0.0.1 | ", port, true);
  // Of the two blanks after "servers", one belongs to the message and the other is the first
  // character typed: the list is not trimmed.
  EXPECT_EQ(msg, "Error during time synchronizing using servers  127.0.0.1 | ");
  EXPECT_EQ(shifts, 0);
}

// A server that takes the request and never answers: the windows go on meanwhile (a timer of
// the event loop keeps ticking) instead of freezing for the whole time-out.
TEST_F(Services, ASilentServerLeavesTheWindowsAnswering) {
  // A bound socket that is never read lets the request arrive without an error coming back, so the
  // client has to wait out its whole time-out. With no socket on the port, the system could report
  // a refusal at once.
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // Port 0 in the bind lets the system pick a free port; getsockname reads back which one it was.
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  int ticks = 0;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start();
  net::set_system_clock_for_test(std::make_unique<FakeClock>(true, &shifts));
  Form1->IdSNTP1->Port = ntohs(a.sin_port);
  Form1->IdSNTP1->ReceiveTimeout = 1500;
  platform::ModalAnswer input;
  input.action = [] { Form33->RichEdit1->Text = "127.0.0.1"; };
  input.result = mrOk;
  platform::queue_modal_answer(input);
  int ticks_at_message = -1;
  platform::ModalAnswer box;
  // The count is taken when the message box is answered, so ticks after that moment cannot hide a
  // wait that froze the loop.
  box.action = [&] { ticks_at_message = ticks; };
  box.result = 1;
  platform::queue_modal_answer(box);
  Form1->C1->Click();
  ::close(fd);
  EXPECT_GE(ticks_at_message, 10);   // about 75 in the 1.5 s; a frozen loop ticks once at most
  EXPECT_EQ(shifts, 0);
  // Form1 outlives this test, so the short time-out would otherwise carry over.
  Form1->IdSNTP1->ReceiveTimeout = 20000;
}

TEST_F(Services, CancelKeepsTheServerList) {
  Unit1::lastntp = "a|b";
  platform::queue_modal_result(mrCancel);
  Form1->C1->Click();
  EXPECT_EQ(Unit1::lastntp, "a|b");
  // Shows that the click did open the input window and use the cancel; without this check the test
  // would also pass if the click did nothing.
  EXPECT_EQ(answers.remaining(), 0);
}

// Creates the missing folders and replaces any earlier content. The stream is a temporary, closed
// at the end of its statement, so the next read sees the whole text.
void write(const std::filesystem::path& p, const char* text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text << "\n";
}

TEST_F(Services, BatteryStates) {
  const std::filesystem::path root = folder.file("power");
  std::filesystem::create_directories(root);
  EXPECT_FALSE(platform::read_power_status(root.string()).has_battery);
  Form1->show_battery_status(platform::read_power_status(root.string()));
  EXPECT_EQ(AnsiString(Form1->Label23->Caption), "W/o battery");

  write(root / "AC" / "type", "Mains");
  write(root / "AC" / "online", "1");
  write(root / "BAT0" / "type", "Battery");
  write(root / "BAT0" / "capacity", "57");
  write(root / "BAT0" / "status", "Charging");
  platform::PowerStatus st = platform::read_power_status(root.string());
  EXPECT_TRUE(st.has_battery);
  EXPECT_EQ(st.percent, 57);
  Form1->show_battery_status(st);
  EXPECT_EQ(AnsiString(Form1->Label23->Caption), "Charging");

  // Only the changed files are rewritten; the types and the capacity of 57 stay from the step
  // above.
  write(root / "AC" / "online", "0");
  write(root / "BAT0" / "status", "Discharging");
  write(root / "BAT0" / "energy_now", "10850000");   // 1.0850 h at 10 W: 1:05:06
  write(root / "BAT0" / "power_now", "10000000");
  st = platform::read_power_status(root.string());
  // 10850000 / 10000000 = 1.085 h, times 3600 = 3906 s, which is 3600 + 5 * 60 + 6.
  EXPECT_EQ(st.seconds_left, 3906);
  Form1->show_battery_status(st);
  // Compares the last 7 characters, the length of "1:05:06". The start comes from the AnsiString's
  // length but cuts the UTF-8 text, so it relies on a caption with the same length in both, as
  // ASCII has.
  EXPECT_EQ(AnsiString(Form1->Label23->Caption).ToUtf8().substr(AnsiString(Form1->Label23->Caption).Length() - 7), "1:05:06");
}
}  // namespace
