// TForm39: construction of the note input window.
#include "soundsrc/form39.h"

namespace Unit39 {
TForm39* Form39 = nullptr;
}

TForm39::TForm39(TComponent* AOwner) : TForm(AOwner) {
}
