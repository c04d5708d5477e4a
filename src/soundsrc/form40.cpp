// TForm40: construction of the sound-source path editor.
#include "soundsrc/form40.h"

namespace Unit40 {
TForm40* Form40 = nullptr;
}

TForm40::TForm40(TComponent* AOwner) : TForm(AOwner) {
}
