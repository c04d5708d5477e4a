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

}  // namespace ui
