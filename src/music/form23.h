// src/music/form23.h: TForm23, the music generator window.
#pragma once
#include "platform/forms.h"

class TForm23 : public TForm {
public:
  explicit TForm23(TComponent* AOwner);
};

namespace Unit23 {
extern TForm23* Form23;   // the one instance, created at start-up, alive until exit
// The generator's settings, kept in "vrib.ini".
extern int Astyle, Asize, Atools, Adrums, Avstup, Akuplet, Bkuplet, Apripev, Azakl, Agenre;
extern int midiout;   // MIDI output device number
extern int varvol, randacc;
}
using Unit23::Form23;
