// The commands that exercise the crash trap: test failure, address-lookup test, safe restart.
#include "app/restart.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/std_controls.h"
#include "platform/timer.h"

// Raises errors on purpose and restarts the program with its session saved. Timer3Timer sets
// userexcept, which makes TForm4::AppException look up the address typed in Form19 instead of the
// throw site.
void TForm1::create_crash_controls() {
  Timer3 = new TTimer(this);
  Timer3->Enabled = false;
  Timer3->OnTimer = platform::method(this, &TForm1::Timer3Timer);
  Panel9 = new TPanel(this);
  Panel9->Parent = this;
  Panel9->Visible = false;
  Panel9->Caption = "error";
  Panel9->OnClick = platform::method(this, &TForm1::N53Click);
}

void TForm1::N53Click(TObject* Sender) { Button1Click(Sender); }

void TForm1::Button1Click(TObject*) { throw EDivByZero("Division by zero"); }

void TForm1::Timer3Timer(TObject*) {
  // Turned off before the throw: nothing after it runs, and the timer would fire again.
  Timer3->Enabled = false;
  Unit1::userexcept = true;
  throw Exception("Test");
}

void TForm1::N114Click(TObject*) {
  SaveSession();
  app::start_own_program_restoring();
  Application->Terminate();
}
