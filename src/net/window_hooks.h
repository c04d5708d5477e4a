// src/net/window_hooks.h: what the browser and the chat ask of the program above them. The
// program installs the answers at start (app::install_hooks); called while empty, one throws.
#pragma once
#include <functional>

namespace net::hooks {
// The main window's exit routine without its question, as the end of a run of "-oxa" or
// "-tavik" ends the program.
extern std::function<void()> exit_program;
}  // namespace net::hooks
