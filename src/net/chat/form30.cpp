// TForm30: the IRC settings window, its presets, the nick maker and Connect.
#include "net/form30.h"

#include <optional>
#include <string_view>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/form28.h"
#include "net/irc_client.h"
#include "net/settings_files.h"
#include "net/window_hooks.h"
#include "ui/program_state.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/masked_edit.h"
#include "platform/menus.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/dialog_look.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace Unit30 {
// Builds the IRC settings window in code, moves its boxes to and from a net::ChatValues, and
// starts the chat from them. The constructor pairs controls with text numbers so that Recaption
// can fill their captions, and takes the first contents of the boxes from unmade_values(). Presets
// and the nick maker only fill boxes. Connect saves the settings, hands them to the chat window
// and its IRC client, and then runs the chat modally, so its handler returns only when the chat is
// over.
platform::LateForm<TForm30> Form30;
std::string passkey;
bool keyringtold = false;
}

namespace {
constexpr TColor kGrey = TColor(0x808080);
constexpr TColor kButton = TColor(3355443);

struct Preset {
  const char* host;
  const char* port;
  const char* logo;   // drawn on the logo tile
  TColor colour;
};
// One public server of each network the labels name.
constexpr Preset kPresets[6] = {{"irc.ircnet.ru", "6667", "IrcNet", TColor(0x3050C0)},
                                {"irc.dal.net", "6667", "DALnet", TColor(0x30A040)},
                                {"irc.wenet.ru", "6667", "WeNet", TColor(0xA06020)},
                                {"irc.rus.net", "7771", "RusNet", TColor(0x2080C0)},
                                {"irc.quakenet.org", "6667", "Quake", TColor(0x6060A0)},
                                {"irc.undernet.org", "6667", "Under", TColor(0x208080)}};

// Rows of settings, one below the other, and the buttons under them, within the 423 pixels.
constexpr int kRowStep = 32, kButtonTop = 384;

// The caption starts empty; Recaption() fills it if the label is registered in m_texts.
TLabel* text_label(TForm* f, int left, int top, int height, bool bold, TColor colour) {
  return ui::add_text_label(f, f, left, top, AnsiString(), height, bold, colour);
}

TEdit* box(TForm* f, int left, int top, int width) {
  auto* e = new TEdit(f);
  e->Parent = f;
  e->SetBounds(left, top, width, 21);
  e->Color = clBlack;
  e->Font->Name = "Tahoma";
  e->Font->Height = -14;
  e->Font->Color = clWhite;
  return e;
}

TPanel* flat_button(TForm* f, int left, int top, int width) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->SetBounds(left, top, width, 28);
  p->BevelOuter = bvNone;
  p->Color = kButton;
  p->Cursor = crHandPoint;
  p->Font->Name = "Tahoma";
  p->Font->Height = -13;
  p->Font->Color = clWhite;
  return p;
}

TRadioButton* choice(TPanel* parent, int left, bool checked) {
  auto* r = new TRadioButton(parent);
  r->Parent = parent;
  r->SetBounds(left, 0, 150, 19);
  r->Font->Name = "Tahoma";
  r->Font->Color = clWhite;
  r->Checked = checked;
  return r;
}

// Radio buttons exclude each other within one parent, so each pair needs a panel of its own; on a
// shared one, choosing a background would clear the window choice.
TPanel* choice_row(TForm* f, int left, int top) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->SetBounds(left, top, 310, 21);
  p->BevelOuter = bvNone;
  p->Color = clBlack;
  return p;
}

// The boxes' first values.
net::ChatValues first_values() {
  // Password, channels and the black flag are not set here and keep the defaults of ChatValues.
  net::ChatValues v;
  v.host = kPresets[0].host;
  v.port = "6667";
  v.nick = "guest";
  v.user = "guest@example.org";
  v.real_name = "john";
  v.font = "Courier New";
  v.font_size = "16";
  return v;
}

AnsiString chat_text(int id) {
  AnsiString s;
  Lg::TVX(id, s);
  return s;
}
}  // namespace

// No range check: i must be 0 to 5, here and in PresetPort.
const char* TForm30::PresetHost(int i) { return kPresets[i].host; }
const char* TForm30::PresetPort(int i) { return kPresets[i].port; }

TForm30::TForm30(TComponent* AOwner) : TForm(AOwner) {
  Color = clBlack;
  BorderStyle = bsSingle;
  BorderIcons = TBorderIcons() << biSystemMenu;
  Position = poScreenCenter;
  KeyPreview = true;
  ClientWidth = 637;
  ClientHeight = 423;
  Font->Name = "Tahoma";
  Font->Color = clWhite;
  Caption = "Настройки IRC"_a;

  // Recaption() goes through this list, so a control added without it keeps the caption it was
  // made with.
  const auto texts = [this](TComponent* c, int id) { m_texts.emplace_back(c, id); };
  texts(text_label(this, 16, 8, 19, true, clWhite), 53);
  texts(text_label(this, 16, 32, 11, false, kGrey), 54);

  // Label and grey hint on the left, the box beside them.
  struct Row {
    // Points at the form's member, so the loop can store each new box there. The order of the rows
    // is the order on screen, not that of the Edit numbers.
    TEdit** edit;
    int label, hint, width;
  } rows[] = {{&Edit1, 55, 56, 240}, {&Edit2, 57, 58, 80},  {&Edit3, 59, 60, 240}, {&Edit8, 61, 62, 240},
              {&Edit4, 63, 64, 240}, {&Edit9, 65, 66, 240}, {&Edit5, 67, 68, 240}, {&Edit6, 69, 70, 150}};
  int y = 58;
  for (const Row& r : rows) {
    texts(text_label(this, 16, y, 14, false, clWhite), r.label);
    texts(text_label(this, 16, y + 16, 10, false, kGrey), r.hint);
    *r.edit = box(this, 186, y + 2, r.width);
    y += kRowStep;
  }
  platform::set_masked(Edit8, true);
  // The size's label ends right before its box, whatever the length of its text.
  Edit7 = box(this, 396, 58 + 7 * kRowStep + 2, 40);
  TLabel* size = text_label(this, 0, 58 + 7 * kRowStep + 4, 12, false, clWhite);
  size->Alignment = taRightJustify;
  size->Left = 392 - size->Width;
  texts(size, 85);

  // Eight rows from 58 in steps of 32 leave y at 314 here.
  texts(text_label(this, 16, y, 14, false, clWhite), 71);
  texts(text_label(this, 16, y + 16, 10, false, kGrey), 86);
  TPanel* background = choice_row(this, 186, y + 2);
  RadioButton1 = choice(background, 0, true);
  RadioButton2 = choice(background, 150, false);
  texts(RadioButton1, 72);
  texts(RadioButton2, 73);
  y += kRowStep;
  // y is 346 now. This row sits a little higher than the others, so its hint at 358 clears the
  // buttons at 384.
  texts(text_label(this, 16, y - 4, 14, false, clWhite), 88);
  texts(text_label(this, 16, y + 12, 10, false, kGrey), 89);
  TPanel* screen = choice_row(this, 186, y - 2);
  RadioButton3 = choice(screen, 0, true);
  RadioButton4 = choice(screen, 150, false);
  texts(RadioButton3, 90);
  texts(RadioButton4, 91);

  // The network presets: a tile, its name and its shortcut.
  texts(text_label(this, 456, 58, 14, true, clWhite), 74);
  texts(text_label(this, 456, 76, 10, false, kGrey), 75);
  MainMenu1 = new TMainMenu(this);
  for (int i = 0; i < 6; ++i) {
    const int top = 100 + i * 44;
    auto* logo = new TPanel(this);
    logo->Parent = this;
    logo->SetBounds(456, top, 52, 36);
    logo->Color = kPresets[i].colour;
    logo->BevelOuter = bvNone;
    logo->Cursor = crHandPoint;
    logo->Font->Name = "Tahoma";
    logo->Font->Height = -10;
    logo->Font->Style = TFontStyles() << fsBold;
    logo->Font->Color = clWhite;
    logo->Caption = kPresets[i].logo;
    // The tile and the menu item below carry the same index, which is all PresetClick needs to
    // know.
    logo->Tag = i;
    logo->OnClick = platform::method(this, &TForm30::PresetClick);
    Logos[i] = logo;
    TLabel* name = text_label(this, 514, top + 2, 11, true, clWhite);
    texts(name, 76 + i);
    TLabel* key = text_label(this, 514, top + 19, 10, false, kGrey);
    // Not registered in m_texts, so Recaption() leaves it alone.
    key->Caption = "Ctrl+" + IntToStr(i + 1);
    auto* item = new TMenuItem(MainMenu1);
    // The item is there for its shortcut only; the user sees the tile and the key label instead.
    item->Visible = false;
    item->ShortCut = ShortCut(WORD('1' + i), TShiftState() << ssCtrl);
    item->Tag = i;
    item->OnClick = platform::method(this, &TForm30::PresetClick);
    MainMenu1->Items->Add(item);
  }
  nick1 = new TMenuItem(MainMenu1);
  nick1->Visible = false;
  nick1->ShortCut = ShortCut(WORD('N'), TShiftState() << ssCtrl);
  nick1->OnClick = platform::method(this, &TForm30::nick1Click);
  MainMenu1->Items->Add(nick1);
  Menu = MainMenu1;

  Panel1 = flat_button(this, 16, kButtonTop, 180);
  Panel3 = flat_button(this, 212, kButtonTop, 220);
  Panel2 = flat_button(this, 448, kButtonTop, 172);
  texts(Panel1, 82);
  texts(Panel3, 83);
  texts(Panel2, 84);
  Panel1->OnClick = platform::method(this, &TForm30::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm30::Panel2Click);
  // Acts as the mouse button goes down, while the other two panels wait for a click.
  Panel3->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { nick1Click(Panel3); };

  OnKeyPress = platform::method(this, &TForm30::FormKeyPress);
  OnClose = platform::method(this, &TForm30::FormClose);
  ActiveControl = Edit1;   // opens ready for the server's name
  Recaption();
  // What the start-up read or made while the window was not there; the boxes hold it from now on.
  net::ChatValues& held = Unit30::unmade_values();
  // Comes after all boxes and radio buttons are made, since it writes to each of them.
  SetValues(held);
  // held refers to the shared static, so this resets it for every caller: from here on the current
  // settings come from Values(), not from unmade_values().
  held = first_values();
}

// The static is made on the first call, so it can be filled before any window exists. Callers get
// a reference and change the one shared copy.
net::ChatValues& Unit30::unmade_values() {
  static net::ChatValues values = first_values();
  return values;
}

// Must pair fields and boxes exactly as SetValues does, or a round trip would swap settings. The
// text is taken as typed, without trimming or checks.
net::ChatValues TForm30::Values() const {
  net::ChatValues v;
  v.host = Edit1->Text;
  v.port = Edit2->Text;
  v.nick = Edit3->Text;
  v.password = Edit8->Text;
  v.user = Edit4->Text;
  v.real_name = Edit9->Text;
  v.channels = Edit5->Text;
  v.font = Edit6->Text;
  v.font_size = Edit7->Text;
  v.black = RadioButton1->Checked;
  return v;
}

void TForm30::SetValues(const net::ChatValues& v) {
  Edit1->Text = v.host;
  Edit2->Text = v.port;
  Edit3->Text = v.nick;
  Edit8->Text = v.password;
  Edit4->Text = v.user;
  Edit9->Text = v.real_name;
  Edit5->Text = v.channels;
  Edit6->Text = v.font;
  Edit7->Text = v.font_size;
  (v.black ? RadioButton1 : RadioButton2)->Checked = true;
}

void TForm30::Recaption() {
  Caption = chat_text(87);
  // Only captions are rewritten, never the boxes, so this can run again without losing what the
  // user typed.
  for (const auto& [control, id] : m_texts) {
    const AnsiString text = chat_text(id);
    if (auto* l = dynamic_cast<TLabel*>(control)) l->Caption = text;
    else if (auto* p = dynamic_cast<TPanel*>(control)) p->Caption = text;
    else if (auto* r = dynamic_cast<TRadioButton*>(control)) r->Caption = text;
  }
}

// KeyPreview lets the form see keys before the focused box does; setting Key to 0 keeps Enter and
// Escape from reaching that box.
void TForm30::FormKeyPress(TObject*, char& Key) {
  if (Key == 13) {
    Key = 0;
    Panel2Click(this);
  } else if (Key == 27) {
    Key = 0;
    Panel1Click(this);
  }
}

void TForm30::Panel1Click(TObject*) {
  // Escape comes through here too, so leaving the window that way also saves rather than cancels.
  net::save_chat_ini_or_report();
  Close();
}

void TForm30::FormClose(TObject*, TCloseAction&) {
  // Only the first argument counts. With "-tavik" there, closing this window ends the program,
  // also when the close comes from code.
  if (!program_args.empty() && program_args[0] == "-tavik") net::hooks::exit_program();
}

void TForm30::PresetClick(TObject* Sender) {
  const auto* c = dynamic_cast<TComponent*>(Sender);
  // A sender that is null or no component gives -1, which the range check turns away before the
  // table is read.
  const int i = c ? int(c->Tag) : -1;
  if (i < 0 || i >= 6) return;
  Edit1->Text = kPresets[i].host;
  Edit2->Text = kPresets[i].port;
}

// Joins one to four syllables, each an optional consonant, vowel and consonant, and starts over
// until there are at least three letters. A syllable has at most four letters, as in "boot", so a
// nick has at most 16.
AnsiString TForm30::MakeNick() {
  static const char consonants[] = "bcdfghjklmnpqrstvwxz";
  static const char vowels[] = "aeiouy";
  const auto coin = [] { return Random(2) == 0; };
  const auto is_consonant = [](char c) { return std::string_view(consonants).find(c) != std::string_view::npos; };
  std::string nick;
  // Lengths of the current consonant and vowel runs. They carry over from one syllable to the
  // next, so neither kind comes more than twice in a row anywhere in the nick.
  int crun = 0, vrun = 0;
  // Neither a vowel nor a consonant, so the first letter meets no rule about its neighbour.
  char prev = '_';
  while (nick.size() < 3) {
    // Too short: start again from nothing, not from the letters and runs of the short one.
    nick.clear();
    crun = vrun = 0;
    prev = '_';
    const int syllables = 1 + Random(4);
    for (int s = 0; s < syllables; ++s) {
      std::string syl;
      const auto consonant = [&] {
        // Nothing but a vowel may follow "q".
        if (prev == 'q' || crun >= 2 || !coin()) return;
        vrun = 0;
        char c;
        // 20 is the number of letters in consonants, as 6 is for vowels below; change them
        // together. The loop draws again until the letter differs from the one before.
        do c = consonants[Random(20)];
        while (c == prev);
        // These four never follow another consonant. The draw is then given up, not repeated, and
        // prev and crun stay as they were.
        if (std::string_view("qhxj").find(c) != std::string_view::npos && is_consonant(prev)) return;
        syl += c;
        prev = c;
        ++crun;
      };
      consonant();
      if (vrun < 2 && coin()) {
        crun = 0;
        ++vrun;
        char v;
        do v = vowels[Random(6)];
        while (v == prev);
        syl += v;
        prev = v;
        // Doubles "e" or "o" only behind a consonant of the same syllable: "b" and "o" may become
        // "boo", while a syllable that starts with "o" keeps a single one.
        if ((v == 'e' || v == 'o') && syl.size() >= 2 && vrun < 2 && coin()) {
          syl += v;
          ++vrun;
        }
      }
      consonant();
      nick += syl;
    }
  }
  // There are at least three letters, all lower case ASCII, so the first exists and the shift
  // makes "b" into "B".
  nick[0] = char(nick[0] - 'a' + 'A');
  return AnsiString(nick);
}

void TForm30::nick1Click(TObject*) {
  Edit3->Text = MakeNick();
  try {
    // Focus is only a convenience: if it cannot be set, the new nick still stands in the box.
    if (Visible && Edit3->CanFocus()) Edit3->SetFocus();
  } catch (...) {
  }
  // With nothing selected, the next key typed adds to the nick instead of replacing it.
  Edit3->SelLength = 0;
}

void TForm30::Panel2Click(TObject*) {
  // Connect pumps messages before the chat shows: an Enter typed meanwhile does not connect again
  // from inside, and the keys typed then wait for the chat instead of landing in these boxes.
  if (m_connecting) return;
  // The destructor clears the flag on every way out, exceptions included. It stays set while the
  // chat runs, so Connect does nothing until the chat closes.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(m_connecting);
  // An optional, so that the hold can end in the middle of the function, before the chat's modal
  // loop.
  std::optional<TApplication::InputHold> hold(std::in_place);
  // The chat goes to the server, port and nick the boxes held when Connect was asked for.
  const net::ChatValues asked = Values();
  net::save_chat_ini_or_report();
  std::string joins = Edit5->Text.get().str();
  // "#a, #b" becomes "#a,#b".
  std::erase(joins, ' ');
  Edit5->Text = AnsiString(joins);
  if (RadioButton3->Checked) {
    Form28->BorderStyle = bsSizeable;
    Form1->OxaTavik1->Checked = false;
  } else {
    Form28->BorderStyle = bsNone;
    Form1->OxaTavik1->Checked = true;
  }
  if (Form28->BorderStyle == bsNone) Form28->SetBounds(0, 0, Screen->Width, Screen->Height);
  Form28->RepaintKeyboard();
  Unit28::cspd = 0;
  Unit28::ircfont = Edit6->Text;
  try {
    // The round trip through a number normalises the text: " 016 " becomes "16". Text that is no
    // number throws, and 14 is used.
    Edit7->Text = IntToStr(StrToInt(Edit7->Text.get().Trim()));
  } catch (...) {
    Edit7->Text = "14";
  }
  // Taken only after the step above, because the chat log puts it into the page's style as a pixel
  // size.
  Unit28::ircsize = Edit7->Text;
  Unit28::passw = Edit8->Text;
  Form28->Edit1->Clear();
  Form28->Label1->Caption = "";
  Unit28::invchan = "";
  Unit28::lstart = GetTickCount();
  Unit4::wasbr = false;
  Unit28::mainmode = 1;
  try {
    net::IrcClient& irc = *Form28->IdIRC1;
    irc.Host = asked.host.str();
    // Throws when the port is no number; the handler below then shows the message and the chat
    // does not open.
    irc.Port = StrToInt(asked.port);
    irc.SetNick(asked.nick.str());
    irc.AltNick = "_" + asked.nick.str();
    irc.Username = asked.user.str();
    irc.RealName = asked.real_name.str();
    Form28->Caption = "-= Tavik IRC = " + asked.host + ":" + asked.port + " =-";
    // A form that is already visible cannot be shown modally, so an open chat is closed first.
    if (Form28->Visible) Form28->Close();
    // "-tavik": these settings leave the screen once the chat is active (see the chat window).
    Application->ProcessMessages();
    Form28->FormSh();
    // The chat's own loop takes the keys held until now.
    hold.reset();
    Form28->ShowModal();
  } catch (...) {
    // Ends the hold before the message box, which needs the user's input to close. Resetting an
    // already empty optional does nothing.
    hold.reset();
    // The user learns why nothing opened instead of seeing Connect do nothing.
    Unit1::MsgBoxStop(chat_text(1), "Tavik IRC");
  }
}
