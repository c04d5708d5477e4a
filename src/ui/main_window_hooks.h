// src/ui/main_window_hooks.h: what the shared dialogs and menus ask of the main window, which
// lies above them. The main window installs the answers when it is made; until then (and in a
// test without one) the defaults hold.
#pragma once
#include <functional>

namespace ui::main_window {
extern std::function<bool()> fast_repaint;   // "Fast UI repaint (for slow PCs)" is checked
extern std::function<int()> uni_size_code;   // the UNI palette size code 0..5 the menus name
}  // namespace ui::main_window
