// TForm9: construction of the list menu.
#include "ui/form9.h"

namespace Unit9 {
TForm9* Form9 = nullptr;
}

TForm9::TForm9(TComponent* AOwner) : TForm(AOwner) {
}
