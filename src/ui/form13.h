// src/ui/form13.h: TForm13, the number input dialog.
#pragma once
#include "platform/forms.h"

class TForm13 : public TForm {
public:
  explicit TForm13(TComponent* AOwner);
};

namespace Unit13 {
extern TForm13* Form13;   // the one instance, created at start-up, alive until exit
}
using Unit13::Form13;
