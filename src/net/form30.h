// src/net/form30.h: TForm30, the IRC settings dialog.
#pragma once
#include "platform/forms.h"

class TRadioButton;

class TForm30 : public TForm {
public:
  explicit TForm30(TComponent* AOwner);

  // Closing the chat settings of a "-tavik" run ends the program, without the exit question.
  void FormClose(TObject* Sender, TCloseAction& Action);

  TRadioButton* RadioButton1 = nullptr;   // chat on a black background (the default)
  TRadioButton* RadioButton2 = nullptr;   // chat on a white background
  TRadioButton* RadioButton3 = nullptr;   // chat in a window (the default)
  TRadioButton* RadioButton4 = nullptr;   // chat in full screen
};

namespace Unit30 {
extern TForm30* Form30;   // the one instance, created at start-up, alive until exit
}
using Unit30::Form30;
