// TForm11: construction of the text tool and paste-position window.
#include "text/form11.h"

namespace Unit11 {
TForm11* Form11 = nullptr;
}

TForm11::TForm11(TComponent* AOwner) : TForm(AOwner) {
}
