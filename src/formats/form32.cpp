// TForm32: construction of the tile preview window.
#include "formats/form32.h"

namespace Unit32 {
TForm32* Form32 = nullptr;
}

TForm32::TForm32(TComponent* AOwner) : TForm(AOwner) {
}
