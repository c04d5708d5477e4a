// src/ui/form5.h: TForm5, the tool picker.
#pragma once
#include "platform/forms.h"

class TForm5 : public TForm {
public:
  explicit TForm5(TComponent* AOwner);
};

namespace Unit5 {
extern TForm5* Form5;   // the one instance, created at start-up, alive until exit
}
using Unit5::Form5;
