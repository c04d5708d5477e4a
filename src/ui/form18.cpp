// TForm18: construction of the About box.
#include "ui/form18.h"

namespace Unit18 {
TForm18* Form18 = nullptr;
}

TForm18::TForm18(TComponent* AOwner) : TForm(AOwner) {
}
