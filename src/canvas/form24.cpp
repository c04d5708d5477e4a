// TForm24: construction of the enlarged cursor panel.
#include "canvas/form24.h"

namespace Unit24 {
TForm24* Form24 = nullptr;
}

TForm24::TForm24(TComponent* AOwner) : TForm(AOwner) {
}
