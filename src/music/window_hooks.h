// src/music/window_hooks.h: what the music generator tells the sound editor, which lies above it.
// The program installs the listener at start (app::install_hooks); empty, nobody listens.
#pragma once
#include <functional>

#include "platform/base/ansistring.h"

namespace music::hooks {
// A song's WBR program was made: the sound editor keeps it, and shows it when to_pane is set.
extern std::function<void(const AnsiString& program, bool to_pane)> wbr_exported;
}  // namespace music::hooks
