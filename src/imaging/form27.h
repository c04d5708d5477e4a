// src/imaging/form27.h: TForm27, the anaglyph glasses test.
#pragma once
#include "platform/forms.h"

class TForm27 : public TForm {
public:
  explicit TForm27(TComponent* AOwner);
};

namespace Unit27 {
extern TForm27* Form27;   // the one instance, created at start-up, alive until exit
}
using Unit27::Form27;
