// TForm28: construction of the browser and chat window.
#include "net/form28.h"

#include "app/form4.h"
#include "canvas/form1.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/timer.h"

namespace Unit28 {
// Holds the start values of state shared by the window's code and builds part of its controls,
// with the window as their owner. The constructor also ties closing to FormClose.
TForm28* Form28 = nullptr;
int cspd = 0;
std::uint32_t lstart = 0;
int mainmode = 0;
bool mousmode = false;
bool csilent = false;
bool needbooks = true;
int curstat = 0;
AnsiString nas;
bool na = false;
}  // namespace Unit28

TForm28::TForm28(TComponent* AOwner) : TForm(AOwner) {
  Image1 = new TImage(this);
  Image1->Visible = false;
  Label1 = new TLabel(this);
  Label1->Parent = this;
  Label1->AutoSize = false;
  Label1->SetBounds(8, 4, 200, 16);
  Edit1 = new TEdit(this);
  Edit1->Parent = this;
  Edit1->SetBounds(8, 24, 600, 21);
  Timer3 = new TTimer(this);
  Timer3->Enabled = false;
  OnClose = platform::method(this, &TForm28::FormClose);
}

void TForm28::FormClose(TObject*, TCloseAction&) {
  // The emptiness test must come first, as element 0 of an empty list may not be read. Otherwise
  // closing does nothing more here.
  if (!program_args.empty() && program_args[0] == "-oxa") Form1->N5Click(Form1->Image1);
}
