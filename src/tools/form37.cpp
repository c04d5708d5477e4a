// TForm37: construction of the scripted painting window.
#include "tools/form37.h"

namespace Unit37 {
TForm37* Form37 = nullptr;
}

TForm37::TForm37(TComponent* AOwner) : TForm(AOwner) {
  Caption = "Taverin";
}
