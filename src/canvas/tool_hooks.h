// src/canvas/tool_hooks.h: what the picture's own commands ask of the tools above canvas: the
// main window's commands that text, imaging and formats define. The program installs them at
// start (app::install_hooks); they have no default, and called while empty one throws.
#pragma once
#include <functional>

class TBitmap;
class TForm1;
class TObject;

namespace canvas::tool_hooks {
// The clipboard picture placed through text's positioning window from (x, y): the paste
// (TForm1::PasteFromCB) and the special paste (TForm1::SuperPasteFromCB).
extern std::function<void(TForm1& f, int x, int y)> paste_from_cb;
extern std::function<void(TForm1& f, int x, int y)> super_paste_from_cb;
// The text tool at the cursor (TForm1::use_text_tool).
extern std::function<void(TForm1& f)> use_text_tool;
// The stereo generator of imaging over the picture and the internal clipboard, into tbm and
// tbm256 by type (TForm1::Get3DImage).
extern std::function<void(TForm1& f, TBitmap* tbm, TBitmap* tbm256, int typ, bool for256)> stereo_image;
// A picture file chosen and loaded as the comparator (TForm1::Comparator1Click).
extern std::function<void(TForm1& f, TObject* sender)> load_comparator;
}  // namespace canvas::tool_hooks
