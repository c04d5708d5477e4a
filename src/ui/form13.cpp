// TForm13: construction of the number input dialog.
#include "ui/form13.h"

namespace Unit13 {
TForm13* Form13 = nullptr;
}

TForm13::TForm13(TComponent* AOwner) : TForm(AOwner) {
}
