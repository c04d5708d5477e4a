// src/app/wiring.h: the windows above the main window and the dialogs listen to them through
// hooks; this installs every listener. The program calls it before it makes a window; the test
// programs call it at their start.
#pragma once

namespace app {
void install_hooks();
}  // namespace app
