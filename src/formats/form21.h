// src/formats/form21.h: TForm21, the multibuffer window.
#pragma once
#include <array>

#include "platform/forms.h"

class TBitmap;
class TImage;

class TForm21 : public TForm {
public:
  explicit TForm21(TComponent* AOwner);

  TImage* Image1 = nullptr;   // the picture to take on OK
};

namespace Unit21 {
extern TForm21* Form21;   // the one instance, created at start-up, alive until exit
extern bool wascb;        // set by the caller: the main window has a clipboard picture
extern TBitmap* cbmh;     // set by the caller: that picture (not owned)
extern std::array<TBitmap*, 1000> bufr;   // the stored pictures, slots 0..bufc-1
extern int bufc;          // slots in use
}
using Unit21::Form21;
