// TForm2: construction of the new-picture dialog.
#include "canvas/picture/form2.h"

namespace Unit2 {
TForm2* Form2 = nullptr;
}

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  CreateControls();
}
