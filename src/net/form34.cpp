// TForm34: construction of the download window.
#include "net/form34.h"

namespace Unit34 {
TForm34* Form34 = nullptr;
}

TForm34::TForm34(TComponent* AOwner) : TForm(AOwner) {
}
