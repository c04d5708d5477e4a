// TForm8: construction of the colour picker.
#include "imaging/form8.h"

namespace Unit8 {
TForm8* Form8 = nullptr;
}

TForm8::TForm8(TComponent* AOwner) : TForm(AOwner) {
}
