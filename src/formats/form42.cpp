// TForm42: construction of the capture preview window.
#include "formats/form42.h"

namespace Unit42 {
TForm42* Form42 = nullptr;
}

TForm42::TForm42(TComponent* AOwner) : TForm(AOwner) {
}
