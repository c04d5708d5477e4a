// The IRC settings window: the settings file, the password in the keyring, the nick maker,
// the presets and Connect's steps before the chat opens.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "app/form4.h"
#include "chat_server_settings.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "support/dialog_answers.h"
#include "support/keyring_session.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/program_state.h"
#include "ui/lg.h"

namespace {
std::vector<std::string> crlf_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(at) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The nick rules, written from the description rather than from the generator.
std::string nick_fault(const std::string& nick) {
  const std::string consonants = "bcdfghjklmnpqrstvwxz", vowels = "aeiouy";
  if (nick.size() < 3 || nick.size() > 16) return "length";
  if (nick[0] < 'A' || nick[0] > 'Z') return "first letter";
  std::string lower = nick;
  lower[0] = char(lower[0] - 'A' + 'a');
  int crun = 0, vrun = 0;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    const char c = lower[i];
    const bool consonant = consonants.find(c) != std::string::npos;
    if (!consonant && vowels.find(c) == std::string::npos) return "letter";
    crun = consonant ? crun + 1 : 0;
    vrun = consonant ? 0 : vrun + 1;
    if (crun > 2 || vrun > 2) return "run";
    if (i == 0) continue;
    const char p = lower[i - 1];
    const bool prev_consonant = consonants.find(p) != std::string::npos;
    if (c == p && c != 'e' && c != 'o') return "repeat";
    if (p == 'q' && consonant) return "consonant after q";
    if (prev_consonant && std::string("qhxj").find(c) != std::string::npos) return "q/h/x/j after consonant";
  }
  return "";
}

// The random nick as the rules build it, from the same random numbers: syllables of an optional
// consonant, an optional vowel (e and o sometimes doubled) and an optional consonant, and a nick
// too short made again from nothing.
std::string rules_nick() {
  const std::string consonants = "bcdfghjklmnpqrstvwxz", vowels = "aeiouy";
  const auto coin = [] { return Random(2) == 0; };
  std::string nick;
  do {
    nick.clear();
    int crun = 0, vrun = 0;
    char prev = '_';
    const int syllables = 1 + Random(4);
    for (int s = 0; s < syllables; ++s) {
      std::string syl;
      const auto consonant = [&] {
        if (prev == 'q' || crun >= 2 || !coin()) return;
        vrun = 0;
        char c;
        do c = consonants[std::size_t(Random(20))];
        while (c == prev);
        if (std::string("qhxj").find(c) != std::string::npos && consonants.find(prev) != std::string::npos) return;
        syl += c, prev = c, ++crun;
      };
      consonant();
      if (vrun < 2 && coin()) {
        crun = 0, ++vrun;
        char v;
        do v = vowels[std::size_t(Random(6))];
        while (v == prev);
        syl += v, prev = v;
        if ((v == 'e' || v == 'o') && syl.size() >= 2 && vrun < 2 && coin()) syl += v, ++vrun;
      }
      consonant();
      nick += syl;
    }
  } while (nick.size() < 3);
  nick[0] = char(nick[0] - 'a' + 'A');
  return nick;
}

class ChatSettings : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    app::create_forms();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");   // no keyring unless a test starts one
    Form30->Edit8->Text = "";
    Unit30::passkey.clear();
    Unit30::keyringtold = true;   // the keyring notice has a test of its own
  }
  void TearDown() override {
    Form30->RadioButton1->Checked = true;
    Form30->Edit8->Text = "";
    Unit30::passkey.clear();
  }
  std::vector<std::string> ini() const { return crlf_lines(support::read_file(folder.file("chat.ini"))); }
  support::TempProgramFolder folder;
  support::ModalAnswersGuard modals;
};

TEST_F(ChatSettings, GeneratedNicksFollowTheRules) {
  for (int i = 0; i < 200; ++i) {
    Form30->nick1Click(Form30);
    const std::string nick = Form30->Edit3->Text.get().str();
    EXPECT_EQ(nick_fault(nick), "") << nick;
  }
}

TEST_F(ChatSettings, ANickTooShortIsMadeAgainFromNothing) {
  int remade = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    platform::seed_random_for_test(seed);
    const std::string want = rules_nick();
    platform::seed_random_for_test(seed);
    Form30->nick1Click(Form30);
    EXPECT_EQ(Form30->Edit3->Text.get().str(), want) << "seed " << seed;
    platform::seed_random_for_test(seed);
    remade += Random(4) == 0 && Random(2) != 0;   // a first round of one syllable without its consonant
  }
  EXPECT_GT(remade, 10);   // the seeds reach the remaking often
}

TEST_F(ChatSettings, AFirstStartWritesTheFileWithAFreshNickAndReadsItBack) {
  Form30->nick1Click(Form30);
  const std::string nick = Form30->Edit3->Text.get().str();
  Form4->CheckChatIni();
  Form4->LoadChatIni();
  std::vector<std::string> lines = ini();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[2], nick);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[9], "1");
  EXPECT_EQ(lines[1], Form30->Edit2->Text.get().str());

  // An existing file is kept; a short one empties the boxes of its missing lines, and a last
  // line other than "1" chooses the white background.
  write_file(folder.file("chat.ini"), "irc.example.org\r\n7000\r\nBob\r\n\r\nme@example.org\r\nBob B\r\n#a\r\nArial\r\n18\r\n0\r\n");
  Form4->CheckChatIni();
  Form4->LoadChatIni();
  EXPECT_EQ(Form30->Edit1->Text, "irc.example.org");
  EXPECT_EQ(Form30->Edit7->Text, "18");
  EXPECT_TRUE(Form30->RadioButton2->Checked);
  write_file(folder.file("chat.ini"), "h\r\n1\r\n");
  Form4->LoadChatIni();
  EXPECT_EQ(Form30->Edit3->Text, "");
  EXPECT_EQ(Form30->Edit6->Text, "");
  EXPECT_TRUE(Form30->RadioButton2->Checked);
}

TEST_F(ChatSettings, WithoutAKeyringThePasswordIsNeverWrittenAndTheUserIsToldOnce) {
  Unit30::keyringtold = false;
  AnsiString told;
  support::answer_message(&told);
  Form30->Edit8->Text = "s3cret";
  Form4->SaveChatIni();
  const std::string bytes = support::read_file(folder.file("chat.ini"));
  EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
  ASSERT_EQ(ini().size(), 10u);
  EXPECT_EQ(ini()[3], "");
  EXPECT_EQ(Form30->Edit8->Text, "s3cret");   // kept for this session
  EXPECT_NE(told.str().find("NickServ"), std::string::npos) << told.str();
  // Once a run: the next save says nothing, so the answer queued for a second box stays.
  AnsiString again;
  support::answer_message(&again);
  Form4->SaveChatIni();
  EXPECT_EQ(platform::queued_modal_answers(), 1);
  platform::clear_modal_answers();
}

TEST_F(ChatSettings, ThePasswordLivesInTheKeyringAndAPlainOneMovesThere) {
  support::KeyringSession session;
  ASSERT_TRUE(session.ready());
  Form30->Edit8->Text = "s3cret";
  Form4->SaveChatIni();
  std::string bytes = support::read_file(folder.file("chat.ini"));
  EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
  ASSERT_EQ(ini().size(), 10u);
  EXPECT_EQ(ini()[3].rfind("keyring:", 0), 0u) << ini()[3];
  Form30->Edit8->Text = "";
  Unit30::passkey.clear();
  Form4->LoadChatIni();
  EXPECT_EQ(Form30->Edit8->Text, "s3cret");

  // A line 4 in the clear, as older versions wrote it: read as it stands, protected next save.
  std::vector<std::string> lines = ini();
  lines[3] = "old pw";
  std::string plain;
  for (const std::string& l : lines) plain += l + "\r\n";
  write_file(folder.file("chat.ini"), plain);
  Form4->LoadChatIni();
  EXPECT_EQ(Form30->Edit8->Text, "old pw");
  Form4->SaveChatIni();
  bytes = support::read_file(folder.file("chat.ini"));
  EXPECT_EQ(bytes.find("old pw"), std::string::npos);
  Form30->Edit8->Text = "";
  Form4->LoadChatIni();
  EXPECT_EQ(Form30->Edit8->Text, "old pw");

  // An empty password leaves line 4 empty and the keyring entry goes.
  Form30->Edit8->Text = "";
  Form4->SaveChatIni();
  EXPECT_EQ(ini()[3], "");
}

TEST_F(ChatSettings, PresetsWriteServerAndPort) {
  for (int i = 0; i < 6; ++i) {
    Form30->Logos[i]->Click();
    EXPECT_EQ(Form30->Edit1->Text, TForm30::PresetHost(i));
    EXPECT_EQ(Form30->Edit2->Text, i == 3 ? "7771" : "6667") << i;
  }
}

TEST_F(ChatSettings, ConnectKeepsItsFirstStepsAndNamesABadPort) {
  Form30->Edit5->Text = "#a, #b ,#c";
  Form30->Edit7->Text = "abc";
  Form30->Edit2->Text = "66x7";
  Form30->Edit8->Text = "pw";
  AnsiString shown;
  platform::ModalAnswer box;
  box.result = 1;
  box.action = [&shown] { shown = Form12->Label1->Caption; };
  platform::queue_modal_answer(box);
  char enter = 13;
  Form30->FormKeyPress(Form30->Edit7, enter);   // Enter in any box connects
  AnsiString error;
  Lg::TVX(1, error);
  EXPECT_EQ(shown, error);
  EXPECT_EQ(modals.remaining(), 0);
  EXPECT_EQ(Form30->Edit5->Text, "#a,#b,#c");
  EXPECT_EQ(Form30->Edit7->Text, "14");
  EXPECT_EQ(Unit28::ircsize, "14");
  EXPECT_EQ(Unit28::passw, "pw");
  EXPECT_EQ(Unit28::mainmode, 1);
  ASSERT_EQ(ini().size(), 10u);
  EXPECT_EQ(ini()[1], "66x7");
  Unit28::mainmode = 0;

  Form30->Edit7->Text = " 18 ";
  platform::queue_modal_answer(box);
  Form30->Panel2Click(Form30->Panel2);
  EXPECT_EQ(Form30->Edit7->Text, "18");
  Unit28::mainmode = 0;
}

// Connect pumps messages before the chat shows. The letters and the second Enter typed at once
// after its Enter, and a Connect asked for again in that pump, neither change the boxes nor
// connect again: the chat goes to the server the boxes named at the Enter.
TEST_F(ChatSettings, ConnectRunsOnceAndKeepsTheBoxesWhileItPumps) {
  support::FakeIrcServer server;
  const AnsiString port = net_test::aim_settings_at(server);
  Form30->Show();
  Form30->Edit1->widget()->setFocus(Qt::OtherFocusReason);
  QWindow* settings = Form30->widget()->window()->windowHandle();
  ASSERT_NE(settings, nullptr);
  for (const char c : std::string("hello\r")) {
    const int key = c == '\r' ? int(Qt::Key_Return) : Qt::Key_A + (c - 'a');
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QCoreApplication::postEvent(settings, new QKeyEvent(type, key, Qt::NoModifier, QString(QChar(c))));
  }
  QMetaObject::invokeMethod(qApp, [] { Form30->Panel2Click(Form30->Panel2); }, Qt::QueuedConnection);
  AnsiString caption;
  bool connected = false;
  platform::ModalAnswer chat;
  chat.action = [&] {
    caption = Form28->Caption;
    connected = server.accept_client();
  };
  platform::queue_modal_answer(chat);
  char enter = 13;
  Form30->FormKeyPress(Form30->Edit1, enter);
  Form30->Hide();
  Unit28::mainmode = 0;
  EXPECT_EQ(modals.remaining(), 0);
  EXPECT_EQ(caption, "-= Tavik IRC = 127.0.0.1:" + port + " =-");
  EXPECT_TRUE(connected);
  EXPECT_EQ(Form30->Edit1->Text, "127.0.0.1");
  ASSERT_EQ(ini().size(), 10u);
  EXPECT_EQ(ini()[0], "127.0.0.1");
}

// A press on the exit button that closed the chat ends with it: its repeat does not run the exit
// again in the next chat, which stays open ("-tavik" run, keyboard hidden).
TEST_F(ChatSettings, AnExitPressWithoutItsReleaseEndsWithTheChat) {
  support::FakeIrcServer server;
  net_test::aim_settings_at(server);
  program_args = {"-tavik"};
  // The repeat's ticks are the test's own.
  const TNotifyEvent repeat = std::exchange(Form28->Timer1->OnTimer, nullptr);
  bool exited = false, repeating = true, open = false;
  platform::ModalAnswer press;
  press.action = [&exited] {
    if (Unit28::ckeyb == 1) return;
    const int x = Unit28::hs / 2 + Unit28::w / 28, y = Unit28::skd + Unit28::vs / 2 + 7 * Unit28::h / 8;   // column 0, row 3
    Form28->kbMouseDown(Form28->kb, mbLeft, TShiftState(), x, y);
    exited = Form28->ModalResult != mrNone;
  };
  platform::ModalAnswer next;
  next.action = [&] {
    repeating = Form28->Timer1->Enabled;
    if (repeating) Form28->Timer1Timer(Form28->Timer1);   // the tick that would come
    open = Form28->Visible && Form28->ModalResult == mrNone;
  };
  platform::queue_modal_answer(press);
  Form30->Panel2Click(Form30->Panel2);
  const int settings_left = Form30->Left;
  platform::queue_modal_answer(next);
  Form30->Panel2Click(Form30->Panel2);
  Form28->Timer1->OnTimer = repeat;
  program_args.clear();
  Unit28::mainmode = 0;
  EXPECT_EQ(modals.remaining(), 0);
  EXPECT_TRUE(exited);
  EXPECT_EQ(settings_left, (Screen->Width - Form30->Width) / 2);   // the settings came back
  EXPECT_FALSE(repeating);
  EXPECT_TRUE(open);
}
}  // namespace
