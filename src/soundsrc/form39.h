// src/soundsrc/form39.h: TForm39, the note input window.
#pragma once
#include "platform/forms.h"

class TForm39 : public TForm {
public:
  explicit TForm39(TComponent* AOwner);
};

namespace Unit39 {
extern TForm39* Form39;   // the one instance, created at start-up, alive until exit
}
using Unit39::Form39;
