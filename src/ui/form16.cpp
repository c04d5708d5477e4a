// TForm16: construction of the channel exchange dialog.
#include "ui/form16.h"

namespace Unit16 {
TForm16* Form16 = nullptr;
}

TForm16::TForm16(TComponent* AOwner) : TForm(AOwner) {
}
