// src/net/form30.h: TForm30, the IRC settings dialog.
#pragma once
#include "platform/forms.h"

class TForm30 : public TForm {
public:
  explicit TForm30(TComponent* AOwner);
};

namespace Unit30 {
extern TForm30* Form30;   // the one instance, created at start-up, alive until exit
}
using Unit30::Form30;
