// src/tools/form37.h: TForm37, the scripted painting window.
#pragma once
#include "platform/forms.h"

class TForm37 : public TForm {
public:
  explicit TForm37(TComponent* AOwner);
};

namespace Unit37 {
extern TForm37* Form37;   // the one instance, created at start-up, alive until exit
}
using Unit37::Form37;
