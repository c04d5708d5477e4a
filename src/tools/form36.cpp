// TForm36: construction of the FTP client window.
#include "tools/form36.h"

namespace Unit36 {
platform::LateForm<TForm36> Form36;
}

TForm36::TForm36(TComponent* AOwner) : TForm(AOwner) {
  Caption = "Wend";
}
