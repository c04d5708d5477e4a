// src/ui/form14.h: TForm14, the three-slider colour dialog.
#pragma once
#include "platform/forms.h"

class TForm14 : public TForm {
public:
  explicit TForm14(TComponent* AOwner);
};

namespace Unit14 {
extern TForm14* Form14;   // the one instance, created at start-up, alive until exit
}
using Unit14::Form14;
