// TForm14: construction of the three-slider colour dialog.
#include "ui/form14.h"

namespace Unit14 {
TForm14* Form14 = nullptr;
}

TForm14::TForm14(TComponent* AOwner) : TForm(AOwner) {
  Caption = "RGB color setup";
}
