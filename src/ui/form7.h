// src/ui/form7.h: TForm7, the effect force dialog.
#pragma once
#include "platform/forms.h"

class TForm7 : public TForm {
public:
  explicit TForm7(TComponent* AOwner);
};

namespace Unit7 {
extern TForm7* Form7;   // the one instance, created at start-up, alive until exit
}
using Unit7::Form7;
