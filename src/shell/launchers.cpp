// The Help menu's pages and the Extra menu's launchers: each launcher prepares what its tool's
// window reads and shows that window modally; and the command line's tool keys that start them.
#include <string>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "ui/program_state.h"
#include "net/addresses.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/base/file_read.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/menus.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"
#include "sound/form31.h"
#include "tools/form37.h"
#include "tools/form41.h"
#include "ui/form12.h"
#include "ui/form29.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
AnsiString help_page(int row) {
  AnsiString s;
  Lg::HLP(row, s);
  return s;
}

// Steps shared by the browser launch and the open-a-file command, before the window is shown.
void prepare_browser() {
  Unit28::wb->SetUserAgent(Form1->Useragent1->Checked ? net::kCrawlerAgent : "");
  Unit4::skipexcepts = true;
  if (Form28->BorderStyle == bsNone) Form28->SetBounds(0, 0, Screen->Width, Screen->Height);
  Form28->RepaintKeyboard();
  Unit28::cspd = 0;
  Unit1::ld = true;
  Unit28::lstart = GetTickCount();
  Unit4::wasbr = false;
}

// A run that has not unwound yet (as after a failure inside it) is closed first.
void close_running_browser() {
  if (!Form28->Visible) return;
  Form28->Timer3->Enabled = false;
  Unit28::mousmode = false;
  Form28->Close();
  Application->ProcessMessages();
}

// What every show of the browser is prepared with; it starts the hotkeys.
void prepare_show() {
  Form28->FormResize(Form28);
  Form28->Caption = "-= Oxa =-";
  Form28->FormSh();
}

void run_browser() {
  prepare_show();
  Form28->ShowModal();
  Form28->Timer3->Enabled = false;
  Unit28::mousmode = false;
  Unit4::skipexcepts = false;
}
}  // namespace

void TForm1::N40Click(TObject*) { Unit1::CallForHelp(help_page(0)); }

void TForm1::N37Click(TObject*) { Unit1::CallForHelp(help_page(1)); }
void TForm1::Image14Click(TObject*) { N37Click(nullptr); }
void TForm1::Panel1MouseDown(TObject*, TMouseButton, TShiftState, int, int) { N37Click(nullptr); }

void TForm1::N98Click(TObject*) { Form29->ShowModal(); }

void TForm1::MLN1Click(TObject*) { platform::shell_open(net::kMakerPage); }

void TForm1::Wubra1Click(TObject*) {
  Form31->Label1->Caption = Form31->SoundCaption();
  Form31->ShowModal();
}

void TForm1::N73Click(TObject*) {
  prepare_browser();
  if (Unit28::mainmode == 1) Unit28::wb->Navigate("about:blank");
  Unit28::mainmode = 0;
  // Called by the crash trap from inside a run of the browser: that run goes on (a window
  // cannot run modally twice at once) and clears the browser mode when it ends. It is prepared
  // as a new show is, since the rebuild stopped its hotkeys.
  if (Form28->Modal()) {
    prepare_show();
    return;
  }
  close_running_browser();
  run_browser();
}

void TForm1::Oxa1Click(TObject*) {
  OpenDialog1->Filter = "???|*.*";
  OpenDialog1->Title = "<= ???";
  Unit1::ld = true;
  if (!OpenDialog1->Execute()) return;
  const AnsiString name = OpenDialog1->FileName;
  // Mended: a pipe chosen here left the page blank without a word and one of the engine's threads
  // waiting for good. What is no regular file is refused before the browser changes anything.
  std::string why;
  if (!platform::readable_file(name.ToUtf8(), why)) {
    canvas::report_read_failure(name, why);
    return;
  }
  prepare_browser();
  try {
    Unit28::wb->Stop();
  } catch (...) {
  }
  Unit28::wb->Navigate("about:blank");
  Unit28::mainmode = 0;
  Form28->FormResize(Form28);
  if (Form28->Visible) {
    Form28->DoExitA();
    Application->ProcessMessages();
  }
  // Opened after the close above, whose stop would otherwise cut this load short.
  if (!Unit28::wb->NavigateFile(name.ToUtf8(), &why)) {   // the name given to a pipe meanwhile
    canvas::report_read_failure(name, why);
    return;
  }
  run_browser();
}

void TForm1::IRC1Click(TObject*) {
  (OxaTavik1->Checked ? Form30->RadioButton4 : Form30->RadioButton3)->Checked = true;
  Form30->ShowModal();
}

void TForm1::N149Click(TObject*) { Form37->ShowModal(); }

void TForm1::Rondu1Click(TObject*) { Form41->ShowModal(); }

void TForm1::OxaTavik1Click(TObject*) {
  OxaTavik1->Checked = !OxaTavik1->Checked;
  Form28->BorderStyle = OxaTavik1->Checked ? bsNone : bsSizeable;
}

void TForm1::Useragent1Click(TObject*) { Useragent1->Checked = !Useragent1->Checked; }

void TForm1::loginIEOxa1Click(TObject*) {
  loginIEOxa1->Checked = !loginIEOxa1->Checked;
  Unit28::csilent = loginIEOxa1->Checked ? 1 : 0;
  Form28->Refreshwb();
}

// The tool keys of the command line, 200 ms after the window shows: the browser or the chat with
// the main window out of sight, or the sound editor.
void TForm1::Timer5Timer(TObject*) {
  Timer5->Enabled = false;
  if (program_args.empty()) return;
  const AnsiString& key = program_args[0];
  if (key == "-oxa" || key == "-tavik") {
    Left = -Width - 10;
    if (key == "-oxa") N73Click(Form1);
    else IRC1Click(Form1);
  } else if (key == "-wubra") {
    Wubra1Click(Form1);
  } else {
    return;
  }
  Timer1->Enabled = false;
}
