// TForm29: construction of the quick-course sheet.
#include "ui/form29.h"

namespace Unit29 {
TForm29* Form29 = nullptr;
}

TForm29::TForm29(TComponent* AOwner) : TForm(AOwner) {
}
