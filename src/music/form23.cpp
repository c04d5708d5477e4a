// TForm23: construction of the music generator window.
#include "music/form23.h"

namespace Unit23 {
TForm23* Form23 = nullptr;
}

TForm23::TForm23(TComponent* AOwner) : TForm(AOwner) {
}
