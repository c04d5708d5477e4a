// TForm38: construction of the recording window.
#include "sound/form38.h"

namespace Unit38 {
TForm38* Form38 = nullptr;
}

TForm38::TForm38(TComponent* AOwner) : TForm(AOwner) {
}
