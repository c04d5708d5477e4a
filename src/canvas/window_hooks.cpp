// The main window's hooks to the windows above it; empty until the program installs them.
#include "canvas/window_hooks.h"

namespace canvas::hooks {
std::function<AnsiString()> beta;
std::function<void()> retouch_windows;
std::function<void(const AnsiString&, int, int)> progress_moved;
std::function<void(bool)> palette_mode_changed;
std::function<void()> palette_replaced;
std::function<void(TImageList*)> draw_effect_samples;
std::function<int()> palette_page;
std::function<void(int)> turn_palette_page;
std::function<void()> repaint_palette;
std::function<void()> palette_change_fc;
std::function<bool()> show_palette_window;
std::function<AnsiString(TPicture*)> mirror_palette_grid;
std::function<AnsiString(TMouseButton, TShiftState, int, int)> press_palette_grid;
std::function<int(const TBitmap*, const TBitmap*, int, int, bool, int&)> pick_colour;
std::function<void(int&, int&)> picked_point;
}  // namespace canvas::hooks
