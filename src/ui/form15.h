// src/ui/form15.h: TForm15, the shadow offset dialog.
#pragma once
#include "platform/forms.h"

class TForm15 : public TForm {
public:
  explicit TForm15(TComponent* AOwner);
};

namespace Unit15 {
extern TForm15* Form15;   // the one instance, created at start-up, alive until exit
}
using Unit15::Form15;
