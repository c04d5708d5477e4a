// TForm31: construction of the sound editor.
#include "sound/form31.h"

#include "platform/std_controls.h"

namespace Unit31 {
// Defines the sound editor's shared globals with their starting values, and a constructor that
// stacks six labels on the form, 18 pixels apart from 8 down to 98.
TForm31* Form31 = nullptr;
AnsiString curfil;
std::int32_t numchan = 1;
std::int32_t discrfreq = 44100;
std::int32_t bitspersample = 8;
std::int64_t zoom1 = 1, zoom2 = 1;
}  // namespace Unit31

TForm31::TForm31(TComponent* AOwner) : TForm(AOwner) {
  int top = 8;
  for (TLabel** l : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6}) {
    *l = new TLabel(this);
    (*l)->Parent = this;
    (*l)->SetBounds(8, top, 400, 16);
    top += 18;
  }
}
