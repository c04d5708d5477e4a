// TForm6: construction of the two-way choice dialog.
#include "ui/form6.h"

namespace Unit6 {
TForm6* Form6 = nullptr;
}

TForm6::TForm6(TComponent* AOwner) : TForm(AOwner) {
}
