// TForm20: construction of the rotation window.
#include "ui/form20.h"

namespace Unit20 {
TForm20* Form20 = nullptr;
}

TForm20::TForm20(TComponent* AOwner) : TForm(AOwner) {
}
