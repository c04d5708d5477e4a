// src/ui/form33.h: TForm33, the text input dialog.
#pragma once
#include "platform/forms.h"

class TForm33 : public TForm {
public:
  explicit TForm33(TComponent* AOwner);
};

namespace Unit33 {
extern TForm33* Form33;   // the one instance, created at start-up, alive until exit
}
using Unit33::Form33;
