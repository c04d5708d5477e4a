// src/text/form26.h: TForm26, the MLF font browser.
#pragma once
#include "platform/forms.h"

class TForm26 : public TForm {
public:
  explicit TForm26(TComponent* AOwner);
};

namespace Unit26 {
extern TForm26* Form26;   // the one instance, created at start-up, alive until exit
}
using Unit26::Form26;
