// TForm4: construction of the start-up window that runs the start-up sequence.
#include "app/form4.h"

namespace Unit4 {
TForm4* Form4 = nullptr;
}

TForm4::TForm4(TComponent* AOwner) : TForm(AOwner) {
}
