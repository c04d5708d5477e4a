// The text tool's window in text entry over a small picture, as the X11 tests open it.
#pragma once
#include "platform/bitmap.h"
#include "text/form11.h"
#include "text/unit11.h"

namespace text_test {
struct TextEntryWindow {
  TBitmap picture;
  TForm11 form{nullptr};
  TextEntryWindow() {
    picture.SetSize(40, 30);
    Unit11::EditMode = true;
    Unit11::pastemode = 0;
    Unit11::OldMode = false;
    form.prepare_positioning(&picture, 10, 10);
  }
};
}  // namespace text_test
