// Unit11: the shared state of the text tool window.
#include "text/unit11.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace Unit11 {
bool EditMode = false;
int pastemode = 0;
TColor cltrans = 0;
int FC = 0;
TColor RFC = 0;
TColor RBC = 0;
bool OldMode = false;
TBitmap* r = nullptr;
TBitmap* abmp = nullptr;
TBitmap* abmp256 = nullptr;
int picx = 0, picy = 0;
int tew = 0, teh = 0;
bool firshow = true;
int horisanchor = 0;
int vertanchor = 0;
int st = 0;
long double cx = 0, cy = 0;
int mensi = 0, mensp = 0;
int ascsi = 0, ascsp = 0;
int elsiz = 1;

}  // namespace Unit11
