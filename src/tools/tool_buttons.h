// src/tools/tool_buttons.h: the button panels of the tool windows: a panel with a blue rounded
// tile at its left that names the key the button answers to.
#pragma once
#include "platform/controls.h"
#include "platform/menus.h"

class TImage;
class TMainMenu;
class TMenuItem;
class TPanel;

namespace tools {

template <class T>
T* make(TWinControl* parent, int left, int top, int width, int height) {
  T* c = new T(parent);
  c->Parent = parent;
  c->SetBounds(left, top, width, height);
  return c;
}

// A 36-pixel high panel with caption (UTF-8) right-aligned and its 28 by 28 icon in `icon`.
TPanel* icon_button(TWinControl* parent, int left, int top, int width, TImage*& icon, const char* caption,
                    const char* mark);

// A hidden item under top of menu that carries one key.
TMenuItem* key_item(TMenuItem* top, TMainMenu* menu, TShortCut sc);

}  // namespace tools
