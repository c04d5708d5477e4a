// src/formats/form22.h: TForm22, the frame sequence window.
#pragma once
#include "platform/forms.h"

class TForm22 : public TForm {
public:
  explicit TForm22(TComponent* AOwner);
};

namespace Unit22 {
extern TForm22* Form22;   // the one instance, created at start-up, alive until exit
}
using Unit22::Form22;
