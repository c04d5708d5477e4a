// src/canvas/form1.h: TForm1, the main window: picture, tools, menus.
#pragma once
#include "platform/forms.h"

class TForm1 : public TForm {
public:
  explicit TForm1(TComponent* AOwner);
};

namespace Unit1 {
extern TForm1* Form1;   // the one instance, created at start-up, alive until exit
}
using Unit1::Form1;
