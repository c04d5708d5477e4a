// src/ui/form9.h: TForm9, the list menu.
#pragma once
#include "platform/forms.h"

class TForm9 : public TForm {
public:
  explicit TForm9(TComponent* AOwner);
};

namespace Unit9 {
extern TForm9* Form9;   // the one instance, created at start-up, alive until exit
}
using Unit9::Form9;
