// src/canvas/form10.h: TForm10, the preview window.
#pragma once
#include "platform/forms.h"

class TForm10 : public TForm {
public:
  explicit TForm10(TComponent* AOwner);
};

namespace Unit10 {
extern TForm10* Form10;   // the one instance, created at start-up, alive until exit
}
using Unit10::Form10;
