// src/sound/form31.h: TForm31, the sound editor.
#pragma once
#include "platform/forms.h"

class TForm31 : public TForm {
public:
  explicit TForm31(TComponent* AOwner);
};

namespace Unit31 {
extern TForm31* Form31;   // the one instance, created at start-up, alive until exit
}
using Unit31::Form31;
