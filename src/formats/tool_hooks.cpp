// The frame batches' and choosers' hooks to the picture operations; empty until the program
// installs them.
#include "formats/tool_hooks.h"

namespace formats::tool_hooks {
std::function<void(TForm1&, TObject*)> pick_effect;
std::function<void(TForm1&, TObject*)> random_drawing;
std::function<void(TForm1&, TObject*)> open_palette;
std::function<void(TForm1&, TObject*)> save_palette;
}  // namespace formats::tool_hooks
