// TForm31: construction of the sound editor.
#include "sound/form31.h"

namespace Unit31 {
TForm31* Form31 = nullptr;
}

TForm31::TForm31(TComponent* AOwner) : TForm(AOwner) {
}
