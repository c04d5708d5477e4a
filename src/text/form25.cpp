// TForm25: construction of the font creator.
#include "text/form25.h"

namespace Unit25 {
TForm25* Form25 = nullptr;
}

TForm25::TForm25(TComponent* AOwner) : TForm(AOwner) {
}
