// src/imaging/form3.h: TForm3, the palette window.
#pragma once
#include "platform/forms.h"

class TForm3 : public TForm {
public:
  explicit TForm3(TComponent* AOwner);
};

namespace Unit3 {
extern TForm3* Form3;   // the one instance, created at start-up, alive until exit
}
using Unit3::Form3;
