// src/formats/form42.h: TForm42, the capture preview window.
#pragma once
#include "platform/forms.h"

class TForm42 : public TForm {
public:
  explicit TForm42(TComponent* AOwner);
};

namespace Unit42 {
extern TForm42* Form42;   // the one instance, created at start-up, alive until exit
}
using Unit42::Form42;
