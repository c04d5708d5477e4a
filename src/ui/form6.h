// src/ui/form6.h: TForm6, the two-way choice dialog.
#pragma once
#include "platform/forms.h"

class TForm6 : public TForm {
public:
  explicit TForm6(TComponent* AOwner);
};

namespace Unit6 {
extern TForm6* Form6;   // the one instance, created at start-up, alive until exit
}
using Unit6::Form6;
