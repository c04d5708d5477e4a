// src/tools/form41.h: TForm41, the 3D editor.
#pragma once
#include "platform/forms.h"

class TForm41 : public TForm {
public:
  explicit TForm41(TComponent* AOwner);
};

namespace Unit41 {
extern TForm41* Form41;   // the one instance, created at start-up, alive until exit
}
using Unit41::Form41;
