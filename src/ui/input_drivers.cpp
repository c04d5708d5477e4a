// The drivers of the text and number input dialogs, shared by every window that asks for one.
#include "ui/input_dialogs.h"

#include "platform/edits.h"
#include "platform/keyboard.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "ui/form13.h"
#include "ui/form33.h"
#include "ui/lg_helpers.h"

namespace ui {

bool input_text(const AnsiString& tit, const AnsiString& s1, const AnsiString& pretext,
                       bool setpretext) {
  // The Enter or Escape that led here must be released first, or its key-up would reach the
  // dialog.
  platform::wait_keys_released({VK_RETURN, VK_ESCAPE});
  Form33->Caption = tit;
  Form33->Label1->Caption = s1;
  if (setpretext) Form33->RichEdit1->Text = pretext;
  Unit33::lk = 0;
  return Form33->ShowModal() == mrOk;
}

bool input_number(int startval, const AnsiString& tit, const AnsiString& s1,
                         const AnsiString& s2, const AnsiString& pretext) {
  Unit13::curpos = 7;
  Unit13::s1 = tit;
  Unit13::s2 = s1;
  Unit13::s3 = s2;
  Unit13::s4 = pretext;
  Form13->SpinEdit1->Value = startval;
  Form13->SpinEdit2->Value = 0;
  return Form13->ShowModal() == mrOk;
}

bool input_numbers(int startval1, int startval2, const AnsiString& tit, const AnsiString& s1,
                          const AnsiString& s2, const AnsiString& pretext1,
                          const AnsiString& pretext2) {
  Unit13::curpos = 8;
  Unit13::s1 = tit;
  Unit13::s2 = s1;
  Unit13::s3 = s2;
  Unit13::s4 = pretext1;
  Unit13::s5 = pretext2;
  Form13->SpinEdit1->Value = startval1;
  Form13->SpinEdit2->Value = startval2;
  return Form13->ShowModal() == mrOk;
}

}  // namespace ui
