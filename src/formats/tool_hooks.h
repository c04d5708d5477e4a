// src/formats/tool_hooks.h: what the frame batches and the open and save choosers ask of the
// picture operations above formats: the main window's commands that imaging defines. The
// program installs them at start (app::install_hooks); they have no default, and called while
// empty one throws.
#pragma once
#include <functional>

class TForm1;
class TObject;

namespace formats::tool_hooks {
// The effect picker and its effect on the picture (TForm1::Image4Click).
extern std::function<void(TForm1& f, TObject* sender)> pick_effect;
// The random drawing (TForm1::N154Click); sender Image1 is one run on a frame of a batch.
extern std::function<void(TForm1& f, TObject* sender)> random_drawing;
// The File menu's PAL open and save, beside the palette window's own .pal buttons
// (TForm1::PAL1Click, TForm1::PAL2Click).
extern std::function<void(TForm1& f, TObject* sender)> open_palette;
extern std::function<void(TForm1& f, TObject* sender)> save_palette;
}  // namespace formats::tool_hooks
