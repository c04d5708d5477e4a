// TForm4: the off-screen start-up window whose modal loop runs the start-up sequence.
#include "app/form4.h"


#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "app/create_forms.h"
#include "app/late_windows.h"
#include "canvas/form1.h"
#include "formats/form17.h"
#include "canvas/cursor/form24.h"
#include "canvas/display/form10.h"
#include "imaging/form27.h"
#include "imaging/form3.h"
#include "music/form23.h"
#include "net/form28.h"
#include "net/form30.h"
#include "sound/form31.h"
#include "sound/form38.h"
#include "soundsrc/form39.h"
#include "tools/form37.h"
#include "tools/form41.h"
#include "text/form26.h"
#include "text/unit11.h"
#include "canvas/unit1_globals.h"
#include "platform/base/plane_memory.h"
#include "platform/com_controls.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/base/program_folder.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"
#include "platform/rich_edit.h"
#include "platform/screen.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form18.h"
#include "ui/form29.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/unit9.h"
#include "ui/version_history.h"

namespace Unit4 {
TForm4* Form4 = nullptr;
int curw = -20;
bool canclos = false;
bool touchinited = false;
}  // namespace Unit4

bool wasm = false;

namespace {
TLabel* make_label(TForm4* f, int left, int top) {
  auto* l = new TLabel(f);
  l->Parent = f;
  l->Left = left;
  l->Top = top;
  return l;
}

// Looked at, never opened: a pipe under the name froze the start in its open.
bool file_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Progress after step n of 27, as the start-up window shows it: floor(n / 0.27).
int step_percent(int n) { return int(std::floor(static_cast<long double>(n) / static_cast<long double>(0.27))); }

// The windows the sequence needs are being made and settled; a tick came meanwhile.
bool g_settling = false;
bool g_tick_put_off = false;

// The last step of the start-up sequence done: a window made later gets what the steps up to it
// gave the windows made before.
int g_steps_done = 0;

// What the sequence gives single windows, each after the step numbered beside it.
void switches_off(TForm24* f) {   // 7
  for (TPanel* p : {f->PanPlusRot, f->PanPlusSpd, f->PanPlusQ, f->PanPlusSpir})
    if (p) p->Color = Lg::flagoff;
}
void start_look(TForm* f) {   // 10
  f->Font->Color = clBlack;
  f->Font->Charset = 204;
  const bool keeps_own_background = f == Form10.made() || f == Form26.made() || f == Form27.made() ||
                                    f == Form28.made() || f == Form30.made();
  if (!keeps_own_background) f->Color = Lg::formback;
}
void metronome_on(TForm38* f) { f->Panel3->Color = Lg::flagon; }   // 10: the video metronome starts on
void history_texts(TForm18* f) {                                   // 12
  f->RichEdit1->Text = ui::history_resource("histru");
  f->RichEdit2->Text = ui::history_resource("histen");
}
void any_number(TForm13* f) {   // 20: the number dialog takes any number a 32-bit field holds, negative ones too
  for (TSpinEdit* e : {f->SpinEdit1, f->SpinEdit2}) {
    e->MaxValue = 2147483645;
    e->MinValue = -2147483645;
  }
}
void palette_rgb_page(TForm3* f) {   // 19, in 24-bit mode: the palette window starts on its RGB page
  f->PageControl1->ActivePageIndex = 2;
  f->PageControl1Change(f->PageControl1);
}
// A window made after the start: 8-bit mode shows the grid, as every switch to it does.
void palette_page_of_mode(TForm3* f) {
  if (!Unit1::OldMode) return palette_rgb_page(f);
  f->PageControl1->ActivePageIndex = 0;
  f->PageControl1Change(f->PageControl1);
}
void history_unbounded(TForm18* f) {   // 22
  for (TRichEdit* r : {f->RichEdit1, f->RichEdit2}) r->MaxLength = 2147483645;
}
void sound_labels_empty(TForm31* f) {   // 13
  for (TLabel* l : {f->Label1, f->Label2, f->Label3, f->Label4, f->Label5, f->Label6}) l->Caption = "";
}
// The language in which the start prepared the program panes (their first line is a text).
int g_pane_language = 0;
void sound_program_pane(TForm31* f) {   // 16; its failure is passed over
  try {
    f->PrepareProgramPane();
  } catch (...) {
  }
}
// The same step for the scripted painting's editor and the 3D editor's pane. At start a failure
// of theirs raises the error flag; neither reads a file (their texts and templates are built in),
// so made later they cannot fail where the start would not have.
void painting_editor(TForm37* f) { f->PrepareEditorOnShow(); }   // 16
void scene_pane(TForm41* f) { f->PrepareProgramPane(); }        // 16
void in_pane_language(const std::function<void()>& prepare) {
  // As the start prepared it: in the language of the start, as a switch since then leaves the
  // pane's text alone.
  const int now = Lg::CurLang;
  Lg::CurLang = Lg2::CurLang = g_pane_language;
  try {
    prepare();
  } catch (...) {
  }
  Lg::CurLang = Lg2::CurLang = now;
}
}  // namespace

namespace app {
void window_made_late(TForm* f) {
  const int done = g_steps_done;
  recaption_window(f);
  if (done >= 7 && f == Form24.made()) switches_off(Form24.made());
  if (done >= 10) start_look(f);
  if (done >= 10 && f == Form38.made()) metronome_on(Form38.made());
  if (done >= 12 && f == Form18.made()) history_texts(Form18.made());
  // Made later, it opens on the page a mode change since then would have turned it to.
  if (done >= 19 && f == Form3.made()) palette_page_of_mode(Form3.made());
  if (done >= 20 && f == Form13.made()) any_number(Form13.made());
  if (done >= 22 && f == Form18.made()) history_unbounded(Form18.made());
  if (done >= 13 && f == Form31.made()) sound_labels_empty(Form31.made());
  if (done >= 16 && f == Form31.made()) in_pane_language([] { sound_program_pane(Form31.made()); });
  if (done >= 16 && f == Form37.made()) in_pane_language([] { painting_editor(Form37.made()); });
  if (done >= 16 && f == Form41.made()) in_pane_language([] { scene_pane(Form41.made()); });
}
}  // namespace app

TForm4::TForm4(TComponent* AOwner) : TForm(AOwner) {
  BorderStyle = bsNone;
  ClientWidth = 400;
  ClientHeight = 150;
  Image2 = new TImage(this);
  Image2->Parent = this;
  Image2->SetBounds(0, 0, 400, 150);
  Image3 = new TImage(this);
  Image3->Visible = false;
  Image3->SetBounds(0, 0, 13, 13);
  Label13 = make_label(this, 24, 24);
  Label15 = make_label(this, 24, 44);
  Label16 = make_label(this, 24, 64);
  Label17 = make_label(this, 24, 84);
  Label18 = make_label(this, 24, 104);
  Label19 = make_label(this, 340, 120);
  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  Timer1->Interval = 100;
  Timer1->OnTimer = platform::method(this, &TForm4::Timer1Timer);
  OnCreate = platform::method(this, &TForm4::FormCreate);
  OnShow = platform::method(this, &TForm4::FormShow);
  OnCloseQuery = platform::method(this, &TForm4::FormCloseQuery);
}

void TForm4::FormCreate(TObject*) {
  Unit4::lastm = "";
  Application->OnException = platform::method(this, &TForm4::AppException);
  std::srand(unsigned(std::time(nullptr)));
  DoubleBuffered = true;
}

void TForm4::FormShow(TObject*) {
  Left = -int(Width);   // off-screen: only its modal loop matters
  const AnsiString v = GetMyVersion() + GetBeta();
  for (TLabel* l : {Label13, Label15, Label16, Label17, Label18}) l->Caption = v;
  Application->ProcessMessages();
  if (!file_exists(platform::program_folder() + "mln.ini")) {
    const int lang = Unit1::MsgBoxLang() == 7 ? 1 : 0;
    Lg::CurLang = lang;
    Lg2::CurLang = lang;
  }
  Timer1->Enabled = true;
  // The sequence needs the main window and the windows it reads settings into; they are made
  // while the timer runs (the others on their first use), and what their making left queued
  // (layouts, polishing) is handled then too, not after the tick.
  {
    struct Settling {
      Settling() { g_settling = true; }
      ~Settling() { g_settling = false; }
    } settling;
    app::create_other_forms();
    Application->ProcessMessages();
  }
  // That may outlast the timer's interval: a tick put off meanwhile comes again at once, not a
  // whole interval later.
  if (g_tick_put_off) Timer1->Interval = 1;
}

void TForm4::FormCloseQuery(TObject*, bool& CanClose) { CanClose = Unit4::canclos; }

AnsiString TForm4::GetMyVersion() {
#ifdef MORLINTA_VERSION
  return MORLINTA_VERSION;
#else
  return "";
#endif
}

AnsiString TForm4::GetBeta() { return ""; }

void TForm4::Timer1Timer(TObject*) {
  // The sequence needs its windows: a tick that comes while they are still being made (their
  // creation may pump messages) is put off until they are made.
  if (g_settling || app::making_other_forms()) {
    g_tick_put_off = true;
    return;
  }
  if (g_tick_put_off) {
    g_tick_put_off = false;
    Timer1->Interval = 100;
  }
  Unit4::curw += 20;
  if (Unit4::curw != 0) return;
  Timer1->Enabled = false;
  RunStartupSequence();
  Form1->RunCommandLine();
  platform::release_start_heap();
}

bool TForm4::RunStartupSequence() {
  bool error = false;
  // guarded: the step's exception is swallowed; flagged: it also raises the error flag.
  const auto guarded = [](const std::function<void()>& fn) {
    try {
      fn();
    } catch (...) {
    }
  };
  const auto flagged = [&error](const std::function<void()>& fn) {
    try {
      fn();
    } catch (...) {
      error = true;
    }
  };
  const auto done = [this](int n) {
    g_steps_done = n;
    Label19->Caption = IntToStr(step_percent(n)) + "%";
    Application->ProcessMessages();
  };

  Unit9::slot1.fill(0);
  Unit9::slot2.fill(0);
  guarded([] { TForm17::InitCap(); });
  done(1);
  guarded([this] { InitTouch(); });
  done(2);
  flagged([] {   // a first start stores a random nick
    if (TForm30* f = Form30.made()) f->nick1Click(f);
    else Unit30::unmade_values().nick = TForm30::MakeNick();
  });
  done(3);
  flagged([this] {
    Unit1::versa = GetMyVersion();
    Unit18::versaupd = Unit1::versa;
  });
  flagged([this] {
    CheckMlnIni();
    LoadMlnIni();
  });
  done(4);
  flagged([] {
    if (Lg::CurLang == 1) Form1->N10Click(Form1);
    else Unit1::Recreation();
  });
  done(5);
  done(6);
  Unit4::canclos = true;
  ModalResult = mrOk;
  Form1->DoubleBuffered = true;
  Unit1::fontsmooth = Form1->GetFontSmoothing();
  Form1->PanelM->Color = Lg::DefToColor(Form1->PanelM->Color);
  done(7);
  for (TPanel* p : {Form1->PanPlus, Form1->PanPlusRot, Form1->PanPlusSpd, Form1->PanPlusQ, Form1->PanPlusSpir,
                    Form1->ZoomPlus, Form1->Panel46, Form1->Panel48})
    if (p) p->Color = Lg::flagoff;
  if (Form24.made()) switches_off(Form24.made());
  done(8);
  done(9);
  flagged([] { Form1->RedrawMenu(); });
  done(10);
  for (TForm* f : Application->forms()) start_look(f);
  if (Form38.made()) metronome_on(Form38.made());
  done(11);
  done(12);
  if (Form18.made()) history_texts(Form18.made());
  done(13);
  if (Form31.made()) sound_labels_empty(Form31.made());
  Form1->RepaintImg();
  done(14);
  Form1->ChangeUNIIcon();
  Form28->Label1->AutoSize = true;
  Application->ProcessMessages();
  Form28->Label1->AutoSize = false;
  flagged([this] { CheckOxaIni(); });
  flagged([this] {
    CheckChatIni();
    LoadChatIni();
  });
  Unit39::curpos = 60;
  Unit39::startpos = 50;
  done(15);
  done(16);
  // The MIDI output opens at start whether the music generator is made or not: other windows play
  // through it.
  if (Unit23::hmidi < 0) TForm23::ReconnectMIDI();
  TForm23::PrepareMidiOuts();
  flagged([this] {
    CheckVribIni();
    LoadVribIni();
  });
  g_pane_language = Lg::CurLang;
  if (Form31.made()) sound_program_pane(Form31.made());
  if (Form37.made()) flagged([] { painting_editor(Form37.made()); });
  if (Form41.made()) flagged([] { scene_pane(Form41.made()); });
  guarded([] { Form28->ConvertToHtm(); });
  guarded([] {
    const std::string page = platform::program_folder() + "oxasites.htm";
    if (file_exists(page)) Unit28::wb->NavigateFile(page);
    else Unit28::wb->Navigate("about:blank");
  });
  if (error) {
    AnsiString text;
    Lg::GR(756, text);
    // A user folder that cannot be made or written is named, with the system's reason.
    const std::string why = platform::program_folder_problem();
    if (!why.empty()) {
      const AnsiString folder = AnsiString::FromUtf8(platform::program_folder());
      text += Lg::CurLang == 0 ? "\nПапка "_a + folder + " недоступна: "_a : "\nThe folder " + folder + " cannot be used: ";
      text += AnsiString::FromUtf8(why);
    }
    Unit1::MsgBoxStop(text, "Morlinta");
  }
  done(17);
  done(18);
  if (!file_exists(platform::program_folder() + "pal256.bmp")) Form29->ShowModal();   // a first run
  Application->ProcessMessages();
  {
    int count = 36;
    AnsiString n;
    Lg::TOD(-1, n);
    count = n.ToIntDef(36);
    AnsiString prefix, tip;
    Lg::TOD(-2, prefix);
    Lg::TOD(std::rand() % (count > 0 ? count : 1), tip);
    Unit1::tim7str = prefix + tip;
    Form1->Caption = Unit1::tim7str;
  }
  done(19);
  if (!Unit11::OldMode && Form3.made()) palette_rgb_page(Form3.made());
  done(20);
  if (Form13.made()) any_number(Form13.made());
  done(21);
  done(22);
  if (Form18.made()) history_unbounded(Form18.made());
  for (int n = 23; n <= 25; ++n) done(n);
  // The pointer out of the way, at the right edge of the screen. Under Wayland a program may
  // not move the pointer: there this does nothing.
  SetCursorPos(Screen->Width - 1, Screen->Height / 2);
  done(26);
  Unit1::lastshape = Form1->Shape2;
  done(27);
  return error;
}
