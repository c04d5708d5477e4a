// src/sound/form38.h: TForm38, the recording window.
#pragma once
#include "platform/forms.h"

class TForm38 : public TForm {
public:
  explicit TForm38(TComponent* AOwner);
};

namespace Unit38 {
extern TForm38* Form38;   // the one instance, created at start-up, alive until exit
}
using Unit38::Form38;
