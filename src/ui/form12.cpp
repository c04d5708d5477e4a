// TForm12: construction of the message box.
#include "ui/form12.h"

namespace Unit12 {
TForm12* Form12 = nullptr;
}

TForm12::TForm12(TComponent* AOwner) : TForm(AOwner) {
  Caption = "msgbox";
}
