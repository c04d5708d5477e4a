// TForm21: construction of the multibuffer window.
#include "formats/form21.h"

namespace Unit21 {
TForm21* Form21 = nullptr;
}

TForm21::TForm21(TComponent* AOwner) : TForm(AOwner) {
}
