// src/ui/form18.h: TForm18, the About box.
#pragma once
#include "platform/forms.h"

class TForm18 : public TForm {
public:
  explicit TForm18(TComponent* AOwner);
};

namespace Unit18 {
extern TForm18* Form18;   // the one instance, created at start-up, alive until exit
}
using Unit18::Form18;
