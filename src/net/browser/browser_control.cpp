// The browser window's page control: creating and freeing it, its switches, the load-state
// events and the rebuild after a failure.
#include <string>

#include "canvas/form1.h"
#include "net/form28.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/base/program_folder.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"

// Builds the page control, binds its events to the handlers here and frees it again; ReinitOxa
// runs the same two steps by hand to rebuild it. Loads begin in bn or nw2, which stamp lstart and
// set curstat to 1; csc or dc later stamps lfinish and sets curstat back to 0. The handlers pass
// their results on through the globals of Unit28 and then ask for a repaint. CreateWB has to run
// before other code uses Unit28::wb.
void TForm28::FormCreate(TObject*) { CreateBrowser(); }

void TForm28::FormDestroy(TObject*) { DestroyBrowser(); }

void TForm28::CreateBrowser() {
  Unit28::mlnfolder = AnsiString::FromUtf8(platform::program_folder());
  CreateWB();
  Edit1->Left = ClientWidth / 13;
  Edit1->Width = ClientWidth - 2 * Edit1->Left - 4;
  try {
    // The page is written before the check below looks for it; a failure here does not stop the
    // window from being set up.
    ConvertToHtm();
  } catch (...) {
  }
  if (Unit28::needbooks) {
    const std::string page = platform::program_folder() + "oxasites.htm";
    try {
      if (FileExists(AnsiString::FromUtf8(page))) Unit28::wb->NavigateFile(page);
    } catch (...) {
    }
  }
  FormResize(this);
}

// New-window requests need no second control here: the page control hands their address to
// nw2 and loads it itself.
void TForm28::CreateWB() {
  auto* view = new TWebView(this);
  view->Color = clBlack;
  view->DoubleBuffered = true;
  view->TabStop = true;
  view->OnNewWindow = platform::method(this, &TForm28::nw2);
  view->OnBeforeNavigate = platform::method(this, &TForm28::bn);
  view->OnCommandStateChange = platform::method(this, &TForm28::csc);
  view->OnProgressChange = platform::method(this, &TForm28::pca);
  view->OnDocumentComplete = platform::method(this, &TForm28::dc);
  Unit28::wb = view;
  // Refreshwb works on Unit28::wb, so the assignment must come first or the new control would miss
  // its switches.
  Refreshwb();
}

void TForm28::DestroyBrowser() {
  delete Unit28::wb;
  // The null is what FormResize, Refreshwb and Timer2Timer test before they touch the control.
  Unit28::wb = nullptr;
}

void TForm28::Refreshwb() {
  try {
    if (Unit28::wb) Unit28::wb->SetSwitches(Unit28::cimages == 1, Unit28::cscript == 1, Unit28::csilent == 1);
  } catch (...) {
  }
}

void TForm28::nw2(TObject*, const AnsiString&) {
  Unit28::lstart = GetTickCount();
  Unit28::curstat = 1;
  RepaintKeyboard();
}

void TForm28::bn(TObject*, const AnsiString&) {
  Unit28::lstart = GetTickCount();
  Unit28::curstat = 1;
  RepaintKeyboard();
}

void TForm28::pca(TObject*, int Progress, int ProgressMax) {
  if (ProgressMax <= 0) {
    // Without a usable maximum the progress is stored as 1 of 1, so maxprog stays above zero.
    Unit28::maxprog = 1;
    Unit28::curprog = 1;
  } else {
    Unit28::maxprog = ProgressMax;
    Unit28::curprog = Progress;
  }
  RepaintKeyboard();
}

void TForm28::csc(TObject*, int Command, bool Enable) {
  switch (Command) {
    case -1:
      if (Unit28::wb->Busy()) {
        Unit28::lstart = GetTickCount();
        Unit28::curstat = 1;
      } else if (Unit28::curstat == 1) {
        // Only a load still marked as running gets a finish time here; later idle reports return
        // without moving lfinish or repainting.
        Unit28::lfinish = GetTickCount();
        Unit28::curstat = 0;
      } else {
        return;
      }
      break;
    case 1: Unit28::forwenab = Enable; break;
    case 2: Unit28::backenab = Enable; break;
    default: return;
  }
  RepaintKeyboard();
}

namespace {
std::string zoom_script(int percent) {
  return "document.body.style.zoom = " + std::to_string(percent / 100.0) + ";";
}
}  // namespace

void TForm28::dc(TObject*) {
  Unit28::lfinish = GetTickCount();
  if (Unit28::mainmode == 0) {
    if (Unit28::na) {
      // nas replaces the address for one document only; clearing the flag lets the next one show
      // its real URL.
      Unit28::na = false;
      Edit1->Text = Unit28::nas;
    } else {
      Edit1->Text = Unit28::wb->LocationURL();
    }
  }
  Unit28::curstat = 0;
  try {
    Unit28::wb->ExecScript(zoom_script(Unit28::curzoom));
  } catch (...) {
  }
  if (Unit28::mainmode == 0) {
    try {
      Label1->Caption = Unit28::wb->LocationName();
    } catch (...) {
    }
    Defocus();
  }
  RepaintKeyboard();
  if (Unit28::mainmode == 1) {
    try {
      // The end of the log at the bottom of the view, back at its left edge.
      Unit28::wb->ExecScript("window.scrollTo(0, document.body.scrollHeight); window.scrollBy(-15000, 0);");
    } catch (...) {
    }
  }
}

void TForm1::ReinitOxa() {
  // Timer3 runs the hotkeys, whose routines use Unit28::wb, so it is stopped before the control
  // goes away.
  Form28->Timer3->Enabled = false;
  Unit28::mousmode = false;
  Unit28::needbooks = false;
  Unit28::curstat = 0;
  const AnsiString kept = Form28->Edit1->Text;
  Form28->FormDestroy(Form28);
  Application->ProcessMessages();
  Form28->FormCreate(Form28);
  Application->ProcessMessages();
  Form28->Edit1->Text = kept;
  Unit28::curstat = 0;
  Application->ProcessMessages();
}
