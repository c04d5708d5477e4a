// TForm30: construction of the IRC settings dialog.
#include "net/form30.h"

#include "app/form4.h"
#include "canvas/form1.h"
#include "platform/image.h"
#include "platform/std_controls.h"

namespace Unit30 {
TForm30* Form30 = nullptr;
}

TForm30::TForm30(TComponent* AOwner) : TForm(AOwner) {
  // Each pair of choices on a panel of its own, so that the two pairs do not exclude each other.
  auto* background = new TPanel(this);
  background->SetBounds(300, 8, 260, 21);
  RadioButton1 = new TRadioButton(background);
  RadioButton1->SetBounds(0, 0, 120, 17);
  RadioButton1->Checked = true;
  RadioButton2 = new TRadioButton(background);
  RadioButton2->SetBounds(128, 0, 120, 17);
  RadioButton3 = new TRadioButton(this);
  RadioButton3->Parent = this;
  RadioButton3->SetBounds(8, 8, 120, 17);
  RadioButton3->Checked = true;
  RadioButton4 = new TRadioButton(this);
  RadioButton4->Parent = this;
  RadioButton4->SetBounds(136, 8, 120, 17);
  OnClose = platform::method(this, &TForm30::FormClose);
}

void TForm30::FormClose(TObject*, TCloseAction&) {
  if (!program_args.empty() && program_args[0] == "-tavik") Form1->N5Click(Form1->Image1);
}
