// src/text/form25.h: TForm25, the font creator.
#pragma once
#include "platform/forms.h"

class TForm25 : public TForm {
public:
  explicit TForm25(TComponent* AOwner);
};

namespace Unit25 {
extern TForm25* Form25;   // the one instance, created at start-up, alive until exit
}
using Unit25::Form25;
