// src/tools/form36.h: TForm36, the FTP client window.
#pragma once
#include "platform/forms.h"

class TForm36 : public TForm {
public:
  explicit TForm36(TComponent* AOwner);
};

namespace Unit36 {
extern platform::LateForm<TForm36> Form36;   // the one instance, made on first use, alive until exit
}
using Unit36::Form36;
