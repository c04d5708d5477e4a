// src/soundsrc/editor_requests.h: the sound-source windows as the sound editor asks for them
// (through sound/window_hooks.h).
#pragma once
#include <cstdint>

namespace soundsrc {
void show_note_input();
void note_input_progress(int position, int max);
bool choose_source_path(int length, int rate);
void source_path_point(std::int64_t k, double& x, double& y);
bool speak_to_work_file();
}  // namespace soundsrc
