// src/canvas/window_hooks.h: what the main window tells the windows that lie above it (the
// palette and frame windows, the effect pictures, the start-up window). The program installs
// the listeners at start (app::install_hooks); an empty hook is a listener not there, as in a
// test without that window.
#pragma once
#include <functional>

#include "platform/base/ansistring.h"

class TImageList;

namespace canvas::hooks {
// From the start-up window.
extern std::function<AnsiString()> beta;         // the beta mark of the version, "" for a release
extern std::function<void()> retouch_windows;    // the start-up window's passes over every window
// The progress strip moved: the frame sequence window shows the same progress while visible.
extern std::function<void(const AnsiString& text, int max, int position)> progress_moved;
// The picture's mode changed: the palette window turns to the page of the mode.
extern std::function<void(bool eight_bit)> palette_mode_changed;
// The palette changed as a whole: the palette window's derived tables are made anew (Recre2).
extern std::function<void()> palette_replaced;
// The main window's effect pictures, drawn into its image list when it is made.
extern std::function<void(TImageList* list)> draw_effect_samples;
}  // namespace canvas::hooks
