// TForm15: construction of the shadow offset dialog.
#include "ui/form15.h"

namespace Unit15 {
TForm15* Form15 = nullptr;
}

TForm15::TForm15(TComponent* AOwner) : TForm(AOwner) {
}
