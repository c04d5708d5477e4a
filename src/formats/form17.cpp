// TForm17: construction of the webcam capture window.
#include "formats/form17.h"

namespace Unit17 {
TForm17* Form17 = nullptr;
}

TForm17::TForm17(TComponent* AOwner) : TForm(AOwner) {
}
