// src/ui/form16.h: TForm16, the channel exchange dialog.
#pragma once
#include "platform/forms.h"

class TForm16 : public TForm {
public:
  explicit TForm16(TComponent* AOwner);
};

namespace Unit16 {
extern TForm16* Form16;   // the one instance, created at start-up, alive until exit
}
using Unit16::Form16;
