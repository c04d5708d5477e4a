// src/canvas/form2.h: TForm2, the new-picture dialog.
#pragma once
#include "platform/forms.h"

class TForm2 : public TForm {
public:
  explicit TForm2(TComponent* AOwner);
};

namespace Unit2 {
extern TForm2* Form2;   // the one instance, created at start-up, alive until exit
}
using Unit2::Form2;
