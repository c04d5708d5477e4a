// src/ui/main_window_hooks.h: what the shared dialogs and menus ask of the main window, which
// lies above them. The program installs the answers at start (app::install_hooks); until then
// the defaults hold. A command has no default: called while empty it throws.
#pragma once
#include <functional>

namespace ui::main_window {
extern std::function<bool()> fast_repaint;   // "Fast UI repaint (for slow PCs)" is checked
extern std::function<int()> uni_size_code;   // the UNI palette size code 0..5 the menus name
// Command: the download command of the main window on the address already in the text
// dialog's field (Form33), as the update check's offer leaves it; asks where to save.
extern std::function<void()> download_address;
}  // namespace ui::main_window
