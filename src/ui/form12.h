// src/ui/form12.h: TForm12, the message box.
#pragma once
#include "platform/forms.h"

class TForm12 : public TForm {
public:
  explicit TForm12(TComponent* AOwner);
};

namespace Unit12 {
extern TForm12* Form12;   // the one instance, created at start-up, alive until exit
}
using Unit12::Form12;
