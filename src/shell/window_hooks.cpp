// The main window's frame hooks to the program; empty until the program installs them.
#include "shell/window_hooks.h"

#include <stdexcept>
#include <string>

namespace shell::hooks {
void FormHook::operator()(TForm1* form) const {
  if (!run) throw std::logic_error(std::string("the main window's hook ") + name + " is not installed (app::install_hooks)");
  run(form);
}

FormHook bind_program_events{"bind_program_events", {}};
FormHook create_crash_controls{"create_crash_controls", {}};
}  // namespace shell::hooks
