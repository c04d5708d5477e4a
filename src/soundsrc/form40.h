// src/soundsrc/form40.h: TForm40, the sound-source path editor.
#pragma once
#include "platform/forms.h"

class TForm40 : public TForm {
public:
  explicit TForm40(TComponent* AOwner);
};

namespace Unit40 {
extern TForm40* Form40;   // the one instance, created at start-up, alive until exit
}
using Unit40::Form40;
