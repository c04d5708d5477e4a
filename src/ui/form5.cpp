// TForm5: construction of the tool picker.
#include "ui/form5.h"

namespace Unit5 {
TForm5* Form5 = nullptr;
}

TForm5::TForm5(TComponent* AOwner) : TForm(AOwner) {
}
