// Waiting for a key release: it ends on the release, on the X server's own key state, or at
// its bound when the release never comes. A release that Qt dropped while a modal window blocked
// its window is taken from the server's key state when the modal window closes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"

namespace {
struct HeldKeysCleared {
  HeldKeysCleared() { platform::clear_held_keys(); }
  ~HeldKeysCleared() { platform::clear_held_keys(); }
};

TEST(KeyRelease, KeysAlreadyUpEndTheWaitAtOnce) {
  HeldKeysCleared guard;
  platform::set_key_held_for_test(VK_SPACE, true);   // not waited for
  EXPECT_TRUE(platform::wait_keys_released({VK_RETURN, VK_ESCAPE}, 60000));
}

TEST(KeyRelease, AReleaseDuringTheWaitEndsIt) {
  HeldKeysCleared guard;
  platform::set_key_held_for_test(VK_RETURN, true);
  platform::set_key_held_for_test(VK_ESCAPE, true);
  QTimer::singleShot(0, [] { platform::set_key_held_for_test(VK_RETURN, false); });
  QTimer::singleShot(5, [] { platform::set_key_held_for_test(VK_ESCAPE, false); });
  EXPECT_TRUE(platform::wait_keys_released({VK_RETURN, VK_ESCAPE}, 60000));
}

TEST(KeyRelease, AReleaseThatNeverArrivesEndsAtTheBoundAndTheKeyReadsUp) {
  HeldKeysCleared guard;
  platform::set_key_held_for_test(VK_RETURN, true);
  bool pumped = false;   // the interface stays alive meanwhile
  QTimer::singleShot(0, [&] { pumped = true; });
  EXPECT_FALSE(platform::wait_keys_released({VK_RETURN, VK_ESCAPE}, 20));
  EXPECT_TRUE(pumped);
  EXPECT_FALSE(platform::key_held(VK_RETURN));
  EXPECT_TRUE(platform::wait_keys_released({VK_RETURN}, 60000));
}

// Runs only inside the child started below, on a real X server.
TEST(KeyReleaseX11, DISABLED_ChildOnXvfbHoldsAndReleasesKeys) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  HeldKeysCleared guard;
  // Our table missed the release (it went to another window): the server says the key is up.
  platform::set_key_held_for_test(VK_RETURN, true);
  EXPECT_TRUE(platform::wait_keys_released({VK_RETURN}, 60000));
  EXPECT_FALSE(platform::key_held(VK_RETURN));
  // Held on the server, whoever has the focus, and never released: the bound ends the wait.
  ASSERT_TRUE(support::xdotool({"keydown", "Escape"}));
  EXPECT_FALSE(platform::wait_keys_released({VK_RETURN, VK_ESCAPE}, 30));
  EXPECT_TRUE(platform::key_held(VK_ESCAPE));
  ASSERT_TRUE(support::xdotool({"keyup", "Escape"}));
  EXPECT_TRUE(platform::wait_keys_released({VK_RETURN, VK_ESCAPE}, 60000));
}

TEST(KeyReleaseX11, TheServersKeyStateDecides) {
  const support::ChildResult r = support::run_under_xvfb("KeyReleaseX11.DISABLED_ChildOnXvfbHoldsAndReleasesKeys");
  EXPECT_TRUE(r.passed) << r.output;
}
// Runs only inside the child started below. The key that opens a modal window goes up while the
// X focus is still on the opening window, which the modal one blocks: Qt drops that release.
TEST(KeyReleaseX11, DISABLED_ChildReleaseDroppedByAModalWindow) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  HeldKeysCleared guard;
  TForm owner(nullptr), dialog(nullptr);
  const QString owner_id = QString::number(owner.widget()->window()->winId());
  bool opened = false;
  owner.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    if (key != VK_RIGHT || opened) return;
    opened = true;
    platform::ModalAnswer a;
    a.result = mrOk;
    a.action = [&] {
      const QString dialog_id = QString::number(dialog.widget()->window()->winId());
      ASSERT_TRUE(support::xdotool({"windowfocus", "--sync", owner_id, "keyup", "Right"}));
      // Keys to the dialog come after that release: once the table has them, Qt has dealt with it.
      ASSERT_TRUE(support::xdotool({"windowfocus", "--sync", dialog_id, "keydown", "Left"}));
      ASSERT_TRUE(support::pump_until([] { return platform::key_held(VK_LEFT); }, 20000));
    };
    platform::queue_modal_answer(std::move(a));
    dialog.ShowModal();
  };
  owner.Show();
  ASSERT_TRUE(support::pump_until([&] { return QGuiApplication::focusWindow() == owner.widget()->window()->windowHandle(); }, 20000));
  ASSERT_TRUE(support::xdotool({"keydown", "Right"}));
  ASSERT_TRUE(support::pump_until([&] { return opened && !dialog.Visible; }, 20000));
  EXPECT_FALSE(platform::key_held(VK_RIGHT));   // the server has it up
  EXPECT_TRUE(platform::key_held(VK_LEFT));     // still down on the server
  ASSERT_TRUE(support::xdotool({"keyup", "Left"}));
}

TEST(KeyReleaseX11, AReleaseDroppedByAModalWindowIsNotLost) {
  const support::ChildResult r = support::run_under_xvfb("KeyReleaseX11.DISABLED_ChildReleaseDroppedByAModalWindow");
  EXPECT_TRUE(r.passed) << r.output;
}
}  // namespace
