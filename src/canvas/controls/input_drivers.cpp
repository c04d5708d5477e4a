// TForm1: the text and number input dialogs, as the main window's own calls.
#include "canvas/form1.h"

#include "ui/input_dialogs.h"

// Hands the main window's text and number questions to the matching ui functions, with the
// arguments in the same order, and returns their bool unchanged. No member of the form is read or
// written, so the calls keep no state here.
bool TForm1::InputText(const AnsiString& tit, const AnsiString& s1, const AnsiString& pretext,
                       bool setpretext) {
  return ui::input_text(tit, s1, pretext, setpretext);
}

bool TForm1::InputNumber(int startval, const AnsiString& tit, const AnsiString& s1,
                         const AnsiString& s2, const AnsiString& pretext) {
  return ui::input_number(startval, tit, s1, s2, pretext);
}

bool TForm1::InputNumbers(int startval1, int startval2, const AnsiString& tit, const AnsiString& s1,
                          const AnsiString& s2, const AnsiString& pretext1,
                          const AnsiString& pretext2) {
  return ui::input_numbers(startval1, startval2, tit, s1, s2, pretext1, pretext2);
}
