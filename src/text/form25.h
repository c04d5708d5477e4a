// src/text/form25.h: TForm25, the font creator.
#pragma once
#include "platform/forms.h"

class TForm25 : public TForm {
public:
  explicit TForm25(TComponent* AOwner);

  // ---- form25_recreator.cpp: the font text source converter
  // Converts "~~~~~.tmp" in the folder of stra into the font file stra and deletes the source;
  // a missing or broken source, or a target that cannot be written, throws EInOutError.
  void ReCreator(const AnsiString& stra);
  // Row word of at most 16 '0'/'1' characters, the first character being bit 0.
  int GetInt(const AnsiString& s);
  // s repeated inn times; empty when inn is 0 or less.
  AnsiString Dup(const AnsiString& s, int inn);
};

namespace Unit25 {
extern TForm25* Form25;   // the one instance, created at start-up, alive until exit
}
using Unit25::Form25;
