// The frame batches' hooks to the picture operations; empty until the program installs them.
#include "formats/tool_hooks.h"

namespace formats::tool_hooks {
std::function<void(TForm1&, TObject*)> pick_effect;
std::function<void(TForm1&, TObject*)> random_drawing;
}  // namespace formats::tool_hooks
