// TForm41: construction of the 3D editor.
#include "tools/form41.h"

namespace Unit41 {
TForm41* Form41 = nullptr;
}

TForm41::TForm41(TComponent* AOwner) : TForm(AOwner) {
}
