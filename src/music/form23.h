// src/music/form23.h: TForm23, the music generator window.
#pragma once
#include "platform/forms.h"

class TForm23 : public TForm {
public:
  explicit TForm23(TComponent* AOwner);
};

namespace Unit23 {
extern TForm23* Form23;   // the one instance, created at start-up, alive until exit
}
using Unit23::Form23;
