// TForm22: construction of the frame sequence window.
#include "formats/form22.h"

namespace Unit22 {
TForm22* Form22 = nullptr;
AnsiString curpath;
AnsiString curext;
int curfram = 1;
bool avishow = false;
}

TForm22::TForm22(TComponent* AOwner) : TForm(AOwner) {
}
