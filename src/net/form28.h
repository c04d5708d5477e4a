// src/net/form28.h: TForm28, the browser and chat window.
#pragma once
#include "platform/forms.h"

class TForm28 : public TForm {
public:
  explicit TForm28(TComponent* AOwner);
};

namespace Unit28 {
extern TForm28* Form28;   // the one instance, created at start-up, alive until exit
}
using Unit28::Form28;
