// src/ui/picker_icons.h: the tool picker's icons, drawn by code: pictograms for the drawing tools,
// the effects and the selection commands: pictures carry no words, so they serve both languages.
#pragma once

#include "platform/types.h"

class TBitmap;
class TCanvas;

namespace ui {
constexpr int kPickerIcon = 32;   // icons are 32 by 32
constexpr int kPickerItems = 15;  // items of each mode
// Draws icon item (0..14) of mode (0 tools, 1 effects, 2 selection) with its top left at 0,0
// of a 32 by 32 canvas whose background is already filled.
void draw_picker_icon(TCanvas* c, int mode, int item);
// Icon item of mode as the picker's image lists give it back: out becomes 32 by 32, the icon's
// own pixels over background. For a window that shows one icon without the picker being made.
void picker_icon(TBitmap* out, int mode, int item, TColor background);
}
