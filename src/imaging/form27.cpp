// TForm27: construction of the anaglyph glasses test.
#include "imaging/form27.h"

namespace Unit27 {
TForm27* Form27 = nullptr;
}

TForm27::TForm27(TComponent* AOwner) : TForm(AOwner) {
}
