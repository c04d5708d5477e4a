// src/ui/form20.h: TForm20, the rotation window.
#pragma once
#include "platform/forms.h"

class TForm20 : public TForm {
public:
  explicit TForm20(TComponent* AOwner);
};

namespace Unit20 {
extern TForm20* Form20;   // the one instance, created at start-up, alive until exit
}
using Unit20::Form20;
