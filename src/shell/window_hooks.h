// src/shell/window_hooks.h: what the main window's frame asks of the program above it (src/app):
// its handlers of the window's first show and closing, and the crash trap's test controls. The
// program installs them at start (app::install_hooks) before it makes a window. A main window
// made without them is an error, not a window without those parts: calling one that nobody
// installed throws.
#pragma once
#include <functional>

class TForm1;

namespace shell::hooks {
struct FormHook {
  const char* name;
  std::function<void(TForm1* form)> run;
  // Runs the installed hook; std::logic_error naming it when there is none.
  void operator()(TForm1* form) const;
};

// Binds OnShow and OnCloseQuery to the program's first show (the start-up window) and its exit.
extern FormHook bind_program_events;
// Makes the hidden controls that exercise the crash trap, in their place among the window's own.
extern FormHook create_crash_controls;
}  // namespace shell::hooks
