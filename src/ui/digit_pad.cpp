// src/ui/digit_pad.cpp: typing from the on-screen digit pad, and what the number windows let be typed.
#include "ui/digit_pad.h"

#include "platform/edits.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"

namespace ui {

// Turns clicks on the pad into key events and filters what may be typed into number fields. Digits
// and Backspace go to the control with the focus, so a click must leave the focus in the field;
// Clear instead empties the focused field directly.
void digit_pad_up(const DigitPad& pad, TObject* sender) {
  constexpr WORD kKeys[11] = {VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6,
                              VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9, VK_NUMPAD0, VK_BACK};
  for (int i = 0; i < 11; ++i) {
    if (sender != pad.keys[i]) continue;
    platform::keybd_event(kKeys[i], platform::kKeyEventDown);
    platform::keybd_event(kKeys[i], platform::kKeyEventUp);
    return;
  }
  if (sender != pad.keys[11]) return;
  if (pad.first->Focused()) pad.first->Text = AnsiString();
  if (pad.second->Focused()) pad.second->Text = AnsiString();
}

void keep_number_key(char& key) {
  // Where char is signed, a byte above 127 would be negative and pass as a control character.
  const unsigned char c = static_cast<unsigned char>(key);
  if (c < 32 || (c >= '0' && c <= '9') || c == '-' || c == '+') return;
  key = 0;
}

}  // namespace ui
