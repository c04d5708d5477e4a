// TForm3: construction of the palette window.
#include "imaging/form3.h"

namespace Unit3 {
TForm3* Form3 = nullptr;
}

TForm3::TForm3(TComponent* AOwner) : TForm(AOwner) {
}
