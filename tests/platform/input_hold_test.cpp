// Input held for work that cannot say where it ends: from the first call until the event loop
// waits, keys typed meanwhile stay queued, and they arrive once it waits; a question the work
// opens meanwhile takes none of them.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"

namespace {

TEST(InputHold, HeldUntilTheLoopWaitsThenTakenAnew) {
  ASSERT_FALSE(Application->input_held());
  Application->hold_input_until_idle();
  Application->hold_input_until_idle();   // one hold, however many calls
  Application->ProcessMessages();
  EXPECT_TRUE(Application->input_held());
  ASSERT_TRUE(support::pump_until([] { return !Application->input_held(); }, 5000));
  {
    // A scoped hold outlives the idle one and is not ended by the loop.
    const TApplication::InputHold scoped;
    Application->hold_input_until_idle();
    EXPECT_FALSE(support::pump_until([] { return false; }, 20));
    EXPECT_TRUE(Application->input_held());
  }
  EXPECT_FALSE(Application->input_held());
  Application->hold_input_until_idle();
  EXPECT_TRUE(Application->input_held());
  ASSERT_TRUE(support::pump_until([] { return !Application->input_held(); }, 5000));
}

// Runs only inside the child started below, on a real X server.
TEST(InputHoldX11, DISABLED_ChildKeyTypedDuringTheWorkArrivesAfterIt) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  platform::clear_held_keys();
  TForm form(nullptr);
  int keys = 0;
  form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    if (key == 'A') ++keys;
  };
  form.Show();
  QWidget* const window = form.widget()->window();
  ASSERT_TRUE(support::pump_until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 20000));
  const QString id = QString::number(window->winId());
  const int width = window->width() + 17;

  // The work takes the hold and pumps as the progress strip does.
  Application->hold_input_until_idle();
  ASSERT_TRUE(support::xdotool({"key", "a"}));
  // The server sends the resize after the key: once the window has its new width, Qt has read
  // the key too.
  ASSERT_TRUE(support::xdotool({"windowsize", id, QString::number(width), QString::number(window->height())}));
  QElapsedTimer clock;
  clock.start();
  while (window->width() != width && clock.elapsed() < 20000) Application->ProcessMessages();
  ASSERT_EQ(window->width(), width);
  EXPECT_EQ(keys, 0);
  EXPECT_FALSE(platform::key_held('A'));

  // The work has ended: the loop waits, and the key acts.
  EXPECT_TRUE(support::pump_until([&] { return keys == 1; }, 20000));
  EXPECT_FALSE(Application->input_held());
}

TEST(InputHoldX11, AKeyTypedDuringTheWorkArrivesAfterIt) {
  const support::ChildResult r = support::run_under_xvfb("InputHoldX11.DISABLED_ChildKeyTypedDuringTheWorkArrivesAfterIt");
  EXPECT_TRUE(r.passed) << r.output;
}

// Runs only inside the child started below, on a real X server.
TEST(InputHoldX11, DISABLED_ChildQuestionTakesOnlyKeysTypedOnceItShows) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  platform::clear_held_keys();
  TForm form(nullptr);
  form.Show();
  QWidget* const window = form.widget()->window();
  ASSERT_TRUE(support::pump_until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 20000));
  const int width = window->width() + 17;

  // The user presses Escape during the work and holds it; Qt has read the press once the later
  // resize is seen.
  Application->hold_input_until_idle();
  ASSERT_TRUE(support::xdotool({"keydown", "Escape"}));
  ASSERT_TRUE(support::xdotool({"windowsize", QString::number(window->winId()), QString::number(width),
                                QString::number(window->height())}));
  QElapsedTimer clock;
  clock.start();
  while (window->width() != width && clock.elapsed() < 20000) Application->ProcessMessages();
  ASSERT_EQ(window->width(), width);

  // The work asks: Escape would cancel the question, A confirms it. Once the question has the
  // keys, Escape goes on repeating for a while; then the user lets it go and types A.
  TForm question(nullptr);
  std::vector<WORD> keys;
  question.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    keys.push_back(key);
    if (key == VK_ESCAPE) question.ModalResult = mrCancel;
    if (key == 'A') question.ModalResult = mrOk;
  };
  QElapsedTimer shown;
  QTimer typist;
  QObject::connect(&typist, &QTimer::timeout, [&] {
    if (!shown.isValid()) {
      if (QGuiApplication::focusWindow() == question.widget()->window()->windowHandle()) shown.start();
      return;
    }
    if (shown.elapsed() < 1500) return;   // past the keyboard's repeat delay
    typist.stop();
    support::xdotool({"keyup", "Escape"});
    support::xdotool({"key", "a"});
  });
  typist.start(20);
  platform::ModalAnswer wait;
  wait.pass = true;
  platform::queue_modal_answer(wait);
  EXPECT_EQ(question.ShowModal(), mrOk);
  EXPECT_EQ(keys, std::vector<WORD>{'A'});
  EXPECT_FALSE(platform::key_held(VK_ESCAPE));
}

TEST(InputHoldX11, AQuestionTheWorkOpensIsNotAnsweredByKeysHeldForTheWork) {
  const support::ChildResult r = support::run_under_xvfb("InputHoldX11.DISABLED_ChildQuestionTakesOnlyKeysTypedOnceItShows");
  EXPECT_TRUE(r.passed) << r.output;
}

}  // namespace
