// TForm2: construction of the new-picture dialog.
#include "canvas/picture/form2.h"

namespace Unit2 {
platform::LateForm<TForm2> Form2;
}

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  CreateControls();
}
