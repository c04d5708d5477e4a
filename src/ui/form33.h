// src/ui/form33.h: TForm33, the text input dialog: one line of text in RichEdit1, which callers
// read after OK (and which also carries a download address between two features).
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TLabel;
class TPanel;
class TRichEdit;

class TForm33 : public TForm {
public:
  explicit TForm33(TComponent* AOwner);

  TLabel* Label1 = nullptr;        // heading
  TRichEdit* RichEdit1 = nullptr;  // the text; Enter inserts no line break
  TPanel* Panel1 = nullptr;        // Cancel
  TPanel* Panel2 = nullptr;        // OK

  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Panel1Click(TObject* Sender);   // Cancel: modal result 2
  void Panel2Click(TObject* Sender);   // OK: modal result 1
};

namespace Unit33 {
extern platform::LateForm<TForm33> Form33;   // the one instance, made on first use, alive until exit
extern std::uint16_t lk;  // last key that went down in the window; Enter and Escape need it
}
using Unit33::Form33;
