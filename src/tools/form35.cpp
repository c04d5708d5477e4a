// TForm35: construction of the games window.
#include "tools/form35.h"

namespace Unit35 {
platform::LateForm<TForm35> Form35;
}

TForm35::TForm35(TComponent* AOwner) : TForm(AOwner) {
  Caption = "game";
}
