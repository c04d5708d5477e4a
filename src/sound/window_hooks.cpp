// The sound editor's hooks to the windows above it.
#include "sound/window_hooks.h"

namespace sound::hooks {
std::function<void()> show_note_input;
std::function<void(int, int)> note_input_progress;
std::function<bool(int, int)> choose_source_path;
std::function<void(std::int64_t, double&, double&)> source_path_point;
std::function<bool()> speak_to_work_file;
}  // namespace sound::hooks
