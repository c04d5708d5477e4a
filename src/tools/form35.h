// src/tools/form35.h: TForm35, the games window.
#pragma once
#include "platform/forms.h"

class TForm35 : public TForm {
public:
  explicit TForm35(TComponent* AOwner);
};

namespace Unit35 {
extern TForm35* Form35;   // the one instance, created at start-up, alive until exit
}
using Unit35::Form35;
