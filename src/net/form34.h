// src/net/form34.h: TForm34, the download window.
#pragma once
#include "platform/forms.h"

class TForm34 : public TForm {
public:
  explicit TForm34(TComponent* AOwner);
};

namespace Unit34 {
extern TForm34* Form34;   // the one instance, created at start-up, alive until exit
}
using Unit34::Form34;
