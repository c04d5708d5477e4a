// src/app/form4.h: TForm4, the start-up window that runs the start-up sequence.
#pragma once
#include "platform/forms.h"

class TForm4 : public TForm {
public:
  explicit TForm4(TComponent* AOwner);
};

namespace Unit4 {
extern TForm4* Form4;   // the one instance, created at start-up, alive until exit
}
using Unit4::Form4;
