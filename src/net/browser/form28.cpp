// TForm28: construction, layout of both modes, the preparation before each show, closing and
// the focus routine.
#include "net/form28.h"

#include "canvas/unit1_globals.h"
#include "net/form30.h"
#include "net/settings_files.h"
#include "net/window_hooks.h"
#include "ui/program_state.h"
#include "net/irc_client.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/virtual_pointer.h"
#include "platform/net/web_view.h"

namespace Unit28 {
platform::LateForm<TForm28> Form28;
TWebView* wb = nullptr;
int cimages = 0;
int cdownactivex = 0;
int crunactivex = 0;
int cjava = 0;
int cscript = 0;
int csilent = 1;
AnsiString mlnfolder;
bool needbooks = true;
bool na = false;
AnsiString nas;
int curstat = 0;
std::uint32_t lstart = 0;
std::uint32_t lfinish = 0;
int curprog = 0, maxprog = 100;
bool backenab = false, forwenab = false;
int curzoom = 100;
int mainmode = 0;
int ckeyb = 0;
int clang = 0;
int curchan = -1;
AnsiString invchan;
int cinvis = 1;
int showchat = 1;
AnsiString opcolor = "09", vcolor = "08", uscolor = "00";
AnsiString ircfont, ircsize, passw;
int cspd = 0;
bool mousmode = false;
int ldown = 0, rdown = 0;
bool frmactive = false;
bool wfk = false;
int wfkey = 0;
bool wfr = false;
int curspd = 0;
int altrep = 0;
int cshift = 0;
}  // namespace Unit28

namespace {
TTimer* stopped_timer(TComponent* owner, int interval) {
  auto* t = new TTimer(owner);
  t->Enabled = false;
  t->Interval = interval;
  return t;
}

// The end of a run of "-oxa" or "-tavik", shared by the close box and the exit button.
void end_of_tool_run() {
  if (program_args.empty()) return;
  if (program_args[0] == "-oxa") {
    if (!Unit1::quitting) net::hooks::exit_program();
  } else if (program_args[0] == "-tavik") {
    Form30->Left = (Screen->Width - Form30->Width) / 2;
    Form30->Top = (Screen->Height - Form30->Height) / 2;
  }
}

// "-tavik" shows the chat alone: the settings it was opened from leave the screen once the chat
// has the keys. Moved off while they still held the input focus, the window manager would let
// the focus fall on no window, and the letters typed until the chat shows would be lost.
void settings_off_screen() {
  if (program_args.empty() || program_args[0] != "-tavik" || Unit28::mainmode != 1) return;
  if (Form30->Visible && Form30->Left > -Form30->Width) Form30->Left = -Form30->Width - 10;
}
}  // namespace

TForm28::TForm28(TComponent* AOwner) : TForm(AOwner) {
  Caption = "Oxa&Tavik";
  Color = clBlack;
  Font->Name = "Tahoma";
  Font->Size = 8;
  Font->Charset = 204;
  FormStyle = fsStayOnTop;
  KeyPreview = true;
  Position = poScreenCenter;
  SetBounds(0, 0, 800, 534);

  IdIRC1 = new net::IrcClient();
  kb = new TImage(this);
  kb->SetBounds(0, 0, ClientWidth, ClientHeight);
  kb->OnMouseDown = platform::method(this, &TForm28::kbMouseDown);
  kb->OnMouseUp = platform::method(this, &TForm28::kbMouseUp);
  kb->OnMouseMove = platform::method(this, &TForm28::kbMouseMove);
  Image1 = new TImage(this);
  Image1->Visible = false;
  Image2 = new TImage(this);
  Image2->Visible = false;
  Label1 = new TLabel(this);
  Label1->Visible = false;
  Label1->AutoSize = false;
  Label1->Font->Style = TFontStyles() << fsBold;
  Label1->SetBounds(0, 0, 200, 13);
  Edit1 = new TEdit(this);
  Edit1->Font->Name = "Tahoma";
  Edit1->Font->Height = -19;
  Edit1->SetBounds(0, 0, 600, 27);
  Edit1->OnKeyDown = platform::method(this, &TForm28::Edit1KeyDown);
  Edit1->OnKeyPress = platform::method(this, &TForm28::Edit1KeyPress);
  Edit1->OnKeyUp = platform::method(this, &TForm28::Edit1KeyUp);
  Edit1->OnChange = platform::method(this, &TForm28::Edit1Change);

  Timer1 = stopped_timer(this, 500);
  Timer1->OnTimer = platform::method(this, &TForm28::Timer1Timer);
  Timer2 = stopped_timer(this, 40);
  Timer2->OnTimer = platform::method(this, &TForm28::Timer2Timer);
  Timer3 = stopped_timer(this, 50);
  Timer3->OnTimer = platform::method(this, &TForm28::Timer3Timer);
  Timer4 = stopped_timer(this, 1000);
  Timer5 = stopped_timer(this, 500);
  SendTim = stopped_timer(this, 500);
  SendTim->OnTimer = platform::method(this, &TForm28::SendTimTimer);
  ListTim = stopped_timer(this, 300);
  ListTim->OnTimer = platform::method(this, &TForm28::ListTimTimer);
  ConnectIrcEvents();

  MainMenu1 = new TMainMenu(this);
  maximiz1 = new TMenuItem(MainMenu1);
  maximiz1->Visible = false;
  maximiz1->ShortCut = TShortCut(VK_F2);
  maximiz1->OnClick = platform::method(this, &TForm28::maximiz1Click);
  MainMenu1->Items->Add(maximiz1);
  Menu = MainMenu1;

  OnCreate = platform::method(this, &TForm28::FormCreate);
  OnShow = platform::method(this, &TForm28::FormShow);
  OnClose = platform::method(this, &TForm28::FormClose);
  OnHide = platform::method(this, &TForm28::FormHide);
  OnResize = platform::method(this, &TForm28::FormResize);
  OnActivate = [this](TObject* sender) {
    FormActivate(sender);
    settings_off_screen();
  };
  OnDeactivate = platform::method(this, &TForm28::FormDeactivate);
  OnKeyDown = platform::method(this, &TForm28::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm28::FormKeyUp);
}

TForm28::~TForm28() { delete IdIRC1; }

void TForm28::FormResize(TObject*) {
  const int W = ClientWidth, H = ClientHeight;
  const int d = W / 13;
  const int t = Label1->Height, e = Edit1->Height;
  Edit1->Left = d;
  Edit1->Width = W - 2 * d - 4;
  Label1->Left = d;
  Label1->Width = W - 2 * d - 4;
  const int available = Unit28::ckeyb == 1 ? H / 2 : H;
  if (Unit28::wb) {
    Unit28::wb->Left = d;
    Unit28::wb->Width = W - 2 * d - 4;
    Unit28::wb->Top = Unit28::mainmode == 0 ? t + e + 5 : 0;
    Unit28::wb->Height = available - e - t - 5;
  }
  const int page_height = Unit28::wb ? int(Unit28::wb->Height) : available - e - t - 5;
  Edit1->Top = Unit28::mainmode == 0 ? 0 : t + page_height + 5;
  if (Unit28::mainmode == 0) {
    Edit1->Color = clWhite;
    Edit1->Font->Color = clBlack;
  } else if (Form30->RadioButton1->Checked) {
    Edit1->Color = clBlack;
    Edit1->Font->Color = clWhite;
    Unit28::opcolor = "09";
    Unit28::vcolor = "08";
    Unit28::uscolor = "00";
  } else {
    Edit1->Color = clWhite;
    Edit1->Font->Color = clBlack;
    Unit28::opcolor = "03";
    Unit28::vcolor = "07";
    Unit28::uscolor = "01";
  }
  kb->SetBounds(0, 0, W, H);
  InitKeyboard();
  RepaintKeyboard();
}

void TForm28::FormSh() {
  // The chat is typed into at once: the input line, the window's first control, takes the keys.
  if (Unit28::mainmode == 1) ActiveControl = Edit1;
  if (Unit28::mainmode == 1) StartChat();
  // Mended: a click into the address placed the caret; the click that takes the focus selects it.
  // The chat's line keeps what is being typed.
  Edit1->SelectOnClick = Unit28::mainmode == 0;
  Timer3->Enabled = true;
  // The keyboard language is the window's own state (clang): nothing on the desktop changes.
  FormResize(this);
}

void TForm28::FormShow(TObject*) { RepaintKeyboard(); }

namespace {
// No button of the keyboard mouse stays down once the window is gone.
void release_pointer_button() {
  if (Form28->pointer && Unit28::ldown == 1) Form28->pointer->Release(mbLeft);
  Unit28::ldown = 0;
  if (Form28->pointer) Form28->pointer->Hide();
}
}  // namespace

void TForm28::FormClose(TObject*, TCloseAction&) {
  try {
    if (Unit28::wb) Unit28::wb->Stop();
  } catch (...) {
  }
  Timer3->Enabled = false;
  release_pointer_button();
  Unit28::mousmode = false;
  if (Unit28::mainmode == 1) DoDisconnect();
  DropListing();
  try {
    net::save_chat_ini();
  } catch (...) {
  }
  end_of_tool_run();
}

// A window that hides under the pointer gets no release: the exit button's press, whose repeat
// would run the exit again in the next chat, ends here.
void TForm28::FormHide(TObject*) { EndPress(); }

void TForm28::DoExitA() {
  try {
    if (Unit28::wb) Unit28::wb->Stop();
  } catch (...) {
  }
  Timer3->Enabled = false;
  if (Unit28::mousmode && platform::key_held(VK_SPACE)) release_pointer_button();
  if (pointer) pointer->Hide();
  Unit28::mousmode = false;
  if (Unit28::mainmode == 1) DoDisconnect();
  Close();
  end_of_tool_run();
}

// The focus goes into the line by the program's own means: no click is synthesised and the
// desktop pointer stays where the user left it. Taking the focus, the line selects its text, as
// every field does, so that an address typed at once replaces it; a line that has the focus
// already keeps what is being typed there.
void TForm28::Defocus() {
  if (!Edit1->CanFocus()) return;
  const bool taking = !Edit1->Focused();
  Edit1->SetFocus();
  if (taking) Edit1->SelectAll();
}
