// src/canvas/form24.h: TForm24, the enlarged cursor panel.
#pragma once
#include "platform/forms.h"

class TForm24 : public TForm {
public:
  explicit TForm24(TComponent* AOwner);
};

namespace Unit24 {
extern TForm24* Form24;   // the one instance, created at start-up, alive until exit
}
using Unit24::Form24;
