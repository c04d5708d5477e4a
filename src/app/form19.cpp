// TForm19: construction of the crash window.
#include "app/form19.h"

namespace Unit19 {
TForm19* Form19 = nullptr;
}

TForm19::TForm19(TComponent* AOwner) : TForm(AOwner) {
}
