// src/text/form11.h: TForm11, the text tool and paste-position window.
#pragma once
#include "platform/forms.h"

class TForm11 : public TForm {
public:
  explicit TForm11(TComponent* AOwner);
};

namespace Unit11 {
extern TForm11* Form11;   // the one instance, created at start-up, alive until exit
}
using Unit11::Form11;
