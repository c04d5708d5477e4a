// TForm7: construction of the effect force dialog.
#include "ui/form7.h"

namespace Unit7 {
TForm7* Form7 = nullptr;
}

TForm7::TForm7(TComponent* AOwner) : TForm(AOwner) {
  Caption = "Effect force";
}
