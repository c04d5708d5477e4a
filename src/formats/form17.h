// src/formats/form17.h: TForm17, the webcam capture window.
#pragma once
#include "platform/forms.h"

class TForm17 : public TForm {
public:
  explicit TForm17(TComponent* AOwner);
};

namespace Unit17 {
extern TForm17* Form17;   // the one instance, created at start-up, alive until exit
}
using Unit17::Form17;
