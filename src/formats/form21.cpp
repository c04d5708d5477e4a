// TForm21: construction of the multibuffer window.
#include "formats/form21.h"

#include "platform/image.h"

namespace Unit21 {
TForm21* Form21 = nullptr;
bool wascb = false;
TBitmap* cbmh = nullptr;
std::array<TBitmap*, 1000> bufr{};
int bufc = 0;
}  // namespace Unit21

TForm21::TForm21(TComponent* AOwner) : TForm(AOwner) {
  Image1 = new TImage(this);
  Image1->Parent = this;
}
