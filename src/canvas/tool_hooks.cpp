// The picture's hooks to the tools above it; empty until the program installs them.
#include "canvas/tool_hooks.h"

namespace canvas::tool_hooks {
std::function<void(TForm1&, int, int)> paste_from_cb;
std::function<void(TForm1&, int, int)> super_paste_from_cb;
std::function<void(TForm1&)> use_text_tool;
std::function<void(TForm1&, TBitmap*, TBitmap*, int, bool)> stereo_image;
std::function<void(TForm1&, TObject*)> load_comparator;
}  // namespace canvas::tool_hooks
