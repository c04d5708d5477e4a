// src/ui/digit_pad.h: the on-screen digit pad shared by the windows with two number fields:
// ten digit keys, Backspace and Clear typing into whichever field has the focus.
#pragma once

class TObject;
class TPanel;
class TSpinEdit;

namespace ui {

struct DigitPad {
  TPanel* keys[12];   // "1".."9", "0", Backspace, Clear (Panel3 .. Panel14 of their window)
  TSpinEdit* first;   // SpinEdit1
  TSpinEdit* second;  // SpinEdit2
};

// Mouse-up on a pad key (any button): a digit or Backspace is typed into the focused control as
// a key press and release; Clear empties the focused one of the two fields. Other senders do nothing.
void digit_pad_up(const DigitPad& pad, TObject* sender);

// Key press in a window whose only text fields are whole-number fields: a character that is not
// a digit, a sign or a control character becomes none, so letters meant for the window's own
// keys (acted on at key-up) are never typed into a field.
void keep_number_key(char& key);

}  // namespace ui
