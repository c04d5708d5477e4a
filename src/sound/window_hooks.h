// src/sound/window_hooks.h: what the sound editor asks of the sound-source windows, which lie
// above it (note input, the source path editor, speech). The program installs the answers at
// start (app::install_hooks); an empty hook is a window not there, as in a test without it.
#pragma once
#include <cstdint>
#include <functional>

namespace sound::hooks {
// Shows the note input window (the sound editor's "Note input" item).
extern std::function<void()> show_note_input;
// A program's run moved on: the note input window mirrors it on its own bar while that is shown.
extern std::function<void(int position, int max)> note_input_progress;
// The source path editor for a selection of `length` samples at `rate`; true on OK.
extern std::function<bool(int length, int rate)> choose_source_path;
// The source position (mm) at sample k of the selection, on the path last chosen.
extern std::function<void(std::int64_t k, double& x, double& y)> source_path_point;
// The speech window records into the work file "~ttswav.tmp"; true when the user confirmed.
extern std::function<bool()> speak_to_work_file;
}  // namespace sound::hooks
