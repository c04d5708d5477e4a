// TForm28: construction of the browser and chat window.
#include "net/form28.h"

namespace Unit28 {
TForm28* Form28 = nullptr;
}

TForm28::TForm28(TComponent* AOwner) : TForm(AOwner) {
}
