// The music generator's hooks to the windows above it.
#include "music/window_hooks.h"

namespace music::hooks {
std::function<void(const AnsiString&, bool)> wbr_exported;
}  // namespace music::hooks
