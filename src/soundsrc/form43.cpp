// TForm43: construction of the text-to-speech window.
#include "soundsrc/form43.h"

namespace Unit43 {
TForm43* Form43 = nullptr;
}

TForm43::TForm43(TComponent* AOwner) : TForm(AOwner) {
}
