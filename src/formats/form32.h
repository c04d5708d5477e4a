// src/formats/form32.h: TForm32, the tile preview window.
#pragma once
#include "platform/forms.h"

class TForm32 : public TForm {
public:
  explicit TForm32(TComponent* AOwner);
};

namespace Unit32 {
extern TForm32* Form32;   // the one instance, created at start-up, alive until exit
}
using Unit32::Form32;
