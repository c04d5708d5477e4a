// A window hidden and shown again at once is mapped only once the window manager has taken it
// back (ICCCM): here the test plays the manager, holding WM_STATE a while after the hide.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/forms.h"
#include "platform/x11_window.h"
#include "support/x11_child.h"

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
  std::free(r);
  return a;
}

// Runs only inside the child started below, on a real X server. Both ways the platform hides a
// shown window and maps it again: hidden and shown, and its border changed (Qt hides it for that).
TEST(WindowWithdrawalX11, DISABLED_ChildShownAgainOnlyOnceWithdrawn) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  xcb_connection_t* wm = xcb_connect(nullptr, nullptr);   // the manager's own connection
  ASSERT_FALSE(xcb_connection_has_error(wm));
  const xcb_atom_t state = atom(wm, "WM_STATE");
  struct Row { const char* what; std::function<void(TForm&)> hide_and_show; };
  const Row rows[] = {
      {"hidden and shown", [](TForm& f) { f.Hide(); f.Show(); }},
      {"border changed", [](TForm& f) { f.BorderStyle = bsNone; }},
  };
  for (const Row& row : rows) {
    TForm form(nullptr);
    form.SetBounds(10, 10, 200, 100);
    form.Show();
    QCoreApplication::processEvents();
    const auto window = xcb_window_t(form.widget()->window()->winId());
    // Managed, as a window manager marks it; withdrawn 150 ms on, said before it is done.
    const std::uint32_t normal[2] = {1, 0};
    xcb_change_property(wm, XCB_PROP_MODE_REPLACE, window, state, state, 32, 2, normal);
    std::free(xcb_get_input_focus_reply(wm, xcb_get_input_focus(wm), nullptr));   // done on the server
    std::atomic<bool> withdrawn{false};
    std::thread manager([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      withdrawn = true;
      xcb_delete_property(wm, window, state);
      xcb_flush(wm);
    });
    row.hide_and_show(form);
    const bool waited = withdrawn;
    manager.join();
    EXPECT_TRUE(waited) << row.what;
    EXPECT_TRUE(form.widget()->window()->isVisible()) << row.what;
    EXPECT_EQ(xcb_window_t(form.widget()->window()->winId()), window) << row.what;   // the same window mapped again
    form.Hide();
  }
  xcb_disconnect(wm);
}

TEST(WindowWithdrawalX11, ShownAgainOnlyOnceWithdrawn) {
  const support::ChildResult r = support::run_under_xvfb("WindowWithdrawalX11.DISABLED_ChildShownAgainOnlyOnceWithdrawn");
  EXPECT_TRUE(r.passed) << r.output;
}
}  // namespace
