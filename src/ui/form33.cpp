// TForm33: construction of the text input dialog.
#include "ui/form33.h"

namespace Unit33 {
TForm33* Form33 = nullptr;
}

TForm33::TForm33(TComponent* AOwner) : TForm(AOwner) {
}
