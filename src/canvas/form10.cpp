// TForm10: construction of the preview window.
#include "canvas/form10.h"

namespace Unit10 {
TForm10* Form10 = nullptr;
}

TForm10::TForm10(TComponent* AOwner) : TForm(AOwner) {
}
