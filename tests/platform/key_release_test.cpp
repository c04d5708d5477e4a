// Waiting for a key release: it ends on the release, on the X server's own key state, or at
// its bound when the release never comes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTimer>

#include "platform/keyboard.h"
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
}  // namespace
