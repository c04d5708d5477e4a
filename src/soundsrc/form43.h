// src/soundsrc/form43.h: TForm43, the text-to-speech window.
#pragma once
#include "platform/forms.h"

class TForm43 : public TForm {
public:
  explicit TForm43(TComponent* AOwner);
};

namespace Unit43 {
extern TForm43* Form43;   // the one instance, created at start-up, alive until exit
}
using Unit43::Form43;
