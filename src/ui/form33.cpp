// TForm33: the text input dialog and its key-up guard.
#include "ui/form33.h"

#include "platform/keyboard.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"

namespace Unit33 {
// Builds the window in code and turns Enter, Escape and panel clicks into a modal result. Key-down
// records the key in the shared lk, and key-up closes the dialog if the released Enter or Escape
// equals that record. Keys and mouse both end in the panels' click handlers, so they give the same
// result.
platform::LateForm<TForm33> Form33;
std::uint16_t lk = 0;
}  // namespace Unit33

TForm33::TForm33(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 614, 154);
  Label1 = new TLabel(this);
  Label1->SetBounds(4, 4, 600, 16);
  Label1->Font->Height = -16;
  Label1->Font->Style = TFontStyles() << fsBold;
  RichEdit1 = new TRichEdit(this);
  RichEdit1->SetBounds(4, 28, 605, 65);
  RichEdit1->PlainText = true;
  RichEdit1->ScrollBars = ssVertical;
  RichEdit1->TabStop = true;
  ui::add_bottom_strip(this, 97, 125);
  Panel1 = ui::add_button_panel(this, 409, 110, 97, 36, 16);
  Panel2 = ui::add_button_panel(this, 512, 110, 94, 36, 18);
  ActiveControl = RichEdit1;

  OnKeyDown = platform::method(this, &TForm33::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm33::FormKeyUp);
  Panel1->OnClick = platform::method(this, &TForm33::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm33::Panel2Click);
}

void TForm33::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // Stored before Enter is cleared below; the other order would leave 0 in lk and Enter could not
  // confirm.
  Unit33::lk = Key;
  if (Key == VK_RETURN) Key = 0;   // one line only: Enter never reaches the text
}

void TForm33::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // Pressing another key while Enter is held changes lk, so that release no longer confirms.
  if (Key == VK_RETURN && Unit33::lk == VK_RETURN) Panel2Click(this);
  else if (Key == VK_ESCAPE && Unit33::lk == VK_ESCAPE) Panel1Click(this);
}

void TForm33::Panel1Click(TObject*) { ModalResult = mrCancel; }
void TForm33::Panel2Click(TObject*) { ModalResult = mrOk; }
