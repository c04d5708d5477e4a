// src/app/form19.h: TForm19, the crash window.
#pragma once
#include "platform/forms.h"

class TForm19 : public TForm {
public:
  explicit TForm19(TComponent* AOwner);
};

namespace Unit19 {
extern TForm19* Form19;   // the one instance, created at start-up, alive until exit
}
using Unit19::Form19;
