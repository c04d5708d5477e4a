// TForm23: construction of the music generator window.
#include "music/form23.h"

namespace Unit23 {
TForm23* Form23 = nullptr;
int Astyle = 3, Asize = 14, Atools = 14, Adrums = 2, Avstup = 2, Akuplet = 1, Bkuplet = 3, Apripev = 2, Azakl = 2,
    Agenre = 4;
int midiout = 0;
int varvol = 2, randacc = 0;
}

TForm23::TForm23(TComponent* AOwner) : TForm(AOwner) {
}
