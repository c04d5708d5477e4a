// TForm26: construction of the MLF font browser.
#include "text/form26.h"

namespace Unit26 {
TForm26* Form26 = nullptr;
}

TForm26::TForm26(TComponent* AOwner) : TForm(AOwner) {
}
