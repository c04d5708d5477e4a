// src/formats/form21.h: TForm21, the multibuffer window.
#pragma once
#include "platform/forms.h"

class TForm21 : public TForm {
public:
  explicit TForm21(TComponent* AOwner);
};

namespace Unit21 {
extern TForm21* Form21;   // the one instance, created at start-up, alive until exit
}
using Unit21::Form21;
