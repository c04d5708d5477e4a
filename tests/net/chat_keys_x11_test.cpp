// The chat's keys as a user types them, sent through a real X server by xdotool: the style keys
// Ctrl+K and Ctrl+U put their bytes into the line and keep its text, and Connect's Enter with
// more keys typed at once connects once, to the server the settings named.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <string>

#include "app/create_forms.h"
#include "chat_server_settings.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"

namespace {
class ChatKeysX11 : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    app::create_forms();
    platform::clear_held_keys();
  }
  void TearDown() override {
    Form28->Hide();
    Form30->Hide();
    Unit28::mainmode = 0;
    platform::clear_held_keys();
  }
  static bool has_x_focus(TForm* form) {
    QWindow* w = form->widget()->window()->windowHandle();
    return support::pump_until([w] { return QGuiApplication::focusWindow() == w; }, 20000);
  }
  support::TempProgramFolder folder;
};

// Runs only inside the child started below.
TEST_F(ChatKeysX11, DISABLED_ChildStyleKeysPutTheirBytesAtTheCaret) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  Unit28::mainmode = 1;
  Form28->Show();
  ASSERT_TRUE(has_x_focus(Form28)) << "the chat never got the X focus";
  Form28->Edit1->Clear();
  Form28->Edit1->SetFocus();
  ASSERT_TRUE(support::pump_until([] { return Form28->Edit1->Focused(); }));
  QGuiApplication::clipboard()->setText("CLIP");
  QWidget* window = Form28->widget()->window();

  // Text after the caret stays after the colour code.
  ASSERT_TRUE(support::xdotool_read(window, {"type", "abcd"}));
  ASSERT_TRUE(support::xdotool_read(window, {"key", "Left", "Left", "ctrl+k"}));
  EXPECT_EQ(Form28->Edit1->Text.get().str(), "ab\x03" "cd");
  EXPECT_EQ(int(Form28->Edit1->SelStart), 3);

  // Text before the caret stays before the underline code.
  Form28->Edit1->Clear();
  ASSERT_TRUE(support::xdotool_read(window, {"type", "hello"}));
  ASSERT_TRUE(support::xdotool_read(window, {"key", "ctrl+u", "x"}));
  EXPECT_EQ(Form28->Edit1->Text.get().str(), "hello\x15x");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("CLIP"));
}

// Runs only inside the child started below.
TEST_F(ChatKeysX11, DISABLED_ChildEnterWithKeysTypedAtOnceConnectsOnce) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  support::ModalAnswersGuard answers;
  support::FakeIrcServer server;
  const AnsiString port = net_test::aim_settings_at(server);
  Form30->Show();
  ASSERT_TRUE(has_x_focus(Form30)) << "the settings never got the X focus";
  Form30->Edit1->SetFocus();
  ASSERT_TRUE(support::pump_until([] { return Form30->Edit1->Focused(); }));

  int chats = 0;
  AnsiString caption;
  bool connected = false, read = false;
  platform::ModalAnswer chat;
  chat.action = [&] {
    ++chats;
    caption = Form28->Caption;
    connected = server.accept_client();
    // Every key typed before has been read once the chat's own resize comes back.
    read = support::xdotool_read(Form28->widget()->window(), {"sleep", "0"});
  };
  platform::queue_modal_answer(chat);
  ASSERT_TRUE(support::xdotool({"key", "--delay", "0", "Return", "h", "e", "l", "l", "o", "Return"}));
  ASSERT_TRUE(support::pump_until([&] { return chats > 0 && !Form28->Visible; }, 20000));

  EXPECT_EQ(chats, 1);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_TRUE(read);
  EXPECT_TRUE(connected);
  EXPECT_EQ(caption, "-= Tavik IRC = 127.0.0.1:" + port + " =-");
  EXPECT_EQ(Form30->Edit1->Text, "127.0.0.1");
  EXPECT_EQ(Form30->Edit2->Text, port);
  // The chat's close wrote the settings file from the boxes.
  EXPECT_EQ(support::read_file(folder.file("chat.ini")).substr(0, 11), "127.0.0.1\r\n");
}

TEST(ChatKeysOnX11, CtrlKAndCtrlUPutTheirBytesAtTheCaret) {
  const support::ChildResult r = support::run_under_xvfb("ChatKeysX11.DISABLED_ChildStyleKeysPutTheirBytesAtTheCaret");
  EXPECT_TRUE(r.passed) << r.output;
}

TEST(ChatKeysOnX11, EnterWithKeysTypedAtOnceConnectsOnce) {
  const support::ChildResult r = support::run_under_xvfb("ChatKeysX11.DISABLED_ChildEnterWithKeysTypedAtOnceConnectsOnce");
  EXPECT_TRUE(r.passed) << r.output;
}
}  // namespace
