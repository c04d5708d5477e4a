// src/canvas/window_hooks.h: what the main window tells the windows that lie above it (the
// palette window, the colour picker, the frame windows, the effect pictures, the start-up
// window). The program installs the listeners at start (app::install_hooks, which every test
// program runs too). A hook called with `if (hook)` may be empty: a listener not there. One
// called through call() is one the picture cannot do without; empty, it is a fault of the wiring
// and throws.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/base/ansistring.h"
#include "platform/types.h"

class TBitmap;
class TImageList;
class TPicture;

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

// The palette window, which the palette exchange and the minipalette drive (through call()).
extern std::function<int()> palette_page;                 // the page it shows
extern std::function<void(int page)> turn_palette_page;   // turns to a page as code does: no page work
extern std::function<void()> repaint_palette;             // its derived colours, page and labels anew
extern std::function<void()> palette_change_fc;           // Unit3::ChangeFC: the other colour's turn, shown
extern std::function<bool()> show_palette_window;         // modal; true when it closed with OK
// The minipalette mirrors the grid page: the window turns to it and repaints it, its picture is
// copied into `picture`; gives the line under the grid (the distance of the two colours).
extern std::function<AnsiString(TPicture* picture)> mirror_palette_grid;
// A press on the minipalette, as one on the grid at the same point; gives the line under the grid.
extern std::function<AnsiString(TMouseButton button, TShiftState shift, int x, int y)> press_palette_grid;

// The colour picker window, which the colour-pick drivers drive (through call()). Shown on source
// (its index plane `plane` read in 8-bit mode) pointed at (x, y), titled for a transparent colour
// when asked: -1 cancelled, 0 confirmed without a pick, 1 picked, the pixel's mode value in `value`.
extern std::function<int(const TBitmap* source, const TBitmap* plane, int x, int y, bool transparent, int& value)>
    pick_colour;
extern std::function<void(int& x, int& y)> picked_point;   // where it pointed when it last closed

// Calls a hook the program always installs; `name` names it when it is missing.
template <class R, class... Params, class... Args>
R call(const std::function<R(Params...)>& hook, const char* name, Args&&... args) {
  if (!hook) throw std::logic_error(std::string("canvas::hooks::") + name + " is not installed");
  return hook(std::forward<Args>(args)...);
}
}  // namespace canvas::hooks
