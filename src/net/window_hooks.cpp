// The network tools' hooks to the program above them; empty until the program installs them.
#include "net/window_hooks.h"

namespace net::hooks {
std::function<void()> exit_program;
}  // namespace net::hooks
