// src/tools/form35.h: TForm35, the games window.
#pragma once
#include "platform/forms.h"

class TForm35 : public TForm {
public:
  explicit TForm35(TComponent* AOwner);
};

namespace Unit35 {
extern platform::LateForm<TForm35> Form35;   // the one instance, made on first use, alive until exit
}
using Unit35::Form35;
