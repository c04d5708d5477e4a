// Tests that need a real X server: the test program runs one of its own disabled tests again in
// a child under Xvfb (xvfb-run picks a free display) on the X11 platform.
#pragma once
#include <QStringList>

#include <string>

class QWidget;

namespace support {
struct ChildResult {
  bool passed = false;   // the child ran the one test and it passed
  std::string output;    // what it wrote, for the failure message
};
// Runs the disabled test `name` (Suite.DISABLED_Name) of this program under Xvfb, on the X11
// platform, or on another one as the suites run (offscreen) with the X server there as a
// desktop's is; `environment` ("NAME=value" entries) is added to the child's.
ChildResult run_under_xvfb(const std::string& name, const QString& platform = "xcb",
                           const QStringList& environment = {});
// Runs xdotool with args against the child's X server; true when it succeeded.
bool xdotool(const QStringList& args);
// Runs xdotool with the input, then widens the window a little through the same server and
// handles messages (Application->ProcessMessages) until it has its new width: the server sends
// the resize after the input, so Qt has read the input by then. False when xdotool failed or
// the resize did not come within 20 s.
bool xdotool_read(QWidget* window, const QStringList& input);
}  // namespace support
