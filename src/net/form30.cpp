// TForm30: construction of the IRC settings dialog.
#include "net/form30.h"

namespace Unit30 {
TForm30* Form30 = nullptr;
}

TForm30::TForm30(TComponent* AOwner) : TForm(AOwner) {
}
