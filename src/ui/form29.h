// src/ui/form29.h: TForm29, the quick-course sheet.
#pragma once
#include "platform/forms.h"

class TForm29 : public TForm {
public:
  explicit TForm29(TComponent* AOwner);
};

namespace Unit29 {
extern TForm29* Form29;   // the one instance, created at start-up, alive until exit
}
using Unit29::Form29;
