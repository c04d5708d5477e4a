// src/ui/input_dialogs.h: the text and number input dialogs as one call each. True on OK; the
// caller then reads Form33->RichEdit1 or Form13->SpinEdit1 and SpinEdit2.
#pragma once
#include "platform/base/ansistring.h"

namespace ui {
bool input_text(const AnsiString& tit, const AnsiString& s1, const AnsiString& pretext, bool setpretext);
bool input_number(int startval, const AnsiString& tit, const AnsiString& s1, const AnsiString& s2,
                  const AnsiString& pretext);
bool input_numbers(int startval1, int startval2, const AnsiString& tit, const AnsiString& s1,
                   const AnsiString& s2, const AnsiString& pretext1, const AnsiString& pretext2);
}  // namespace ui
