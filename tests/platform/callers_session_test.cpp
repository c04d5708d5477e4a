// A suite started from a desktop's terminal: the live X server, the session bus and the
// desktop's settings in its environment reach none of its tests.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/x11_child.h"

namespace {
// What a desktop's terminal hands a program beside the X server (xvfb-run gives the child
// DISPLAY and XAUTHORITY): a Wayland compositor, a session bus and session manager, the desktop
// that picks Qt's theme, a scale and an input method.
const char* const kSession[] = {"WAYLAND_DISPLAY=wayland-9",
                                "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus",
                                "SESSION_MANAGER=local/desktop:@/tmp/.ICE-unix/9,unix/desktop:/tmp/.ICE-unix/9",
                                "XDG_CURRENT_DESKTOP=KDE",
                                "XDG_SESSION_TYPE=x11",
                                "QT_QPA_PLATFORMTHEME=gtk3",
                                "QT_SCALE_FACTOR=2",
                                "QT_IM_MODULE=ibus",
                                "XMODIFIERS=@im=ibus"};

TEST(CallersSession, SuiteStartedInADesktopSessionReachesNoneOfIt) {
  QStringList session;
  for (const char* entry : kSession) session << entry;
  const support::ChildResult r =
      support::run_under_xvfb("CallersSession.DISABLED_ChildReachesNoneOfIt", "offscreen", session);
  EXPECT_TRUE(r.passed) << r.output;
}

TEST(CallersSession, DISABLED_ChildReachesNoneOfIt) {
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  std::vector<std::string> names = {"DISPLAY", "XAUTHORITY"};
  for (const std::string entry : kSession) names.push_back(entry.substr(0, entry.find('=')));
  for (const std::string& name : names)
    if (const char* value = std::getenv(name.c_str())) ADD_FAILURE() << name << "=" << value << " reached the suite";
  // No GL through the X server: web and GL views render as they do on a text console.
  QOpenGLContext gl;
  EXPECT_FALSE(gl.create());
  EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
}
}  // namespace
