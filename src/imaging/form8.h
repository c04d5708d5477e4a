// src/imaging/form8.h: TForm8, the colour picker.
#pragma once
#include "platform/forms.h"

class TForm8 : public TForm {
public:
  explicit TForm8(TComponent* AOwner);
};

namespace Unit8 {
extern TForm8* Form8;   // the one instance, created at start-up, alive until exit
}
using Unit8::Form8;
