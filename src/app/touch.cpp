// Touch and pen registration. The desktop gives touch and pen events to every window through
// Qt without registration, and there is no tablet property to set: all of it is skipped.
#include "app/form4.h"

void TForm4::InitTouch() { Unit4::touchinited = false; }
void TForm4::MassTOU() {}
void TForm4::Urt(TForm*) {}
void TForm4::MassUTOU() { Urt(this); }
void TForm4::FreeTouch() {}
void TForm4::MassDPH() {}
