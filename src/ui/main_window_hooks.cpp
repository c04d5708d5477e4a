// The shared dialogs' hooks to the main window; empty until the program installs them.
#include "ui/main_window_hooks.h"

namespace ui::main_window {
std::function<bool()> fast_repaint;
std::function<int()> uni_size_code;
std::function<void()> download_address;
}  // namespace ui::main_window
