// src/net/form30.h: TForm30, the IRC settings window. Its boxes and buttons are the only store of
// the chat settings while the program runs; chat.ini is read into them at start-up.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/forms.h"

class TEdit;
class TLabel;
class TPanel;
class TRadioButton;
class TMainMenu;
class TMenuItem;

namespace net {
// The chat settings as chat.ini holds them (line 4: the password itself).
struct ChatValues {
  AnsiString host, port, nick, password, user, real_name, channels, font, font_size;
  bool black = true;   // RadioButton1; otherwise RadioButton2
};
}  // namespace net

class TForm30 : public TForm {
public:
  explicit TForm30(TComponent* AOwner);

  TEdit* Edit1 = nullptr;   // server host
  TEdit* Edit2 = nullptr;   // port, as typed
  TEdit* Edit3 = nullptr;   // nick
  TEdit* Edit8 = nullptr;   // NickServ password, masked
  TEdit* Edit4 = nullptr;   // user name (the IRC user field)
  TEdit* Edit9 = nullptr;   // real-name text
  TEdit* Edit5 = nullptr;   // channels joined on connect, comma-separated
  TEdit* Edit6 = nullptr;   // chat font name
  TEdit* Edit7 = nullptr;   // chat font size in pixels
  TRadioButton* RadioButton1 = nullptr;   // chat on a black background (the default)
  TRadioButton* RadioButton2 = nullptr;   // chat on a white background
  TRadioButton* RadioButton3 = nullptr;   // chat in a window (the default)
  TRadioButton* RadioButton4 = nullptr;   // chat in full screen
  TPanel* Panel1 = nullptr;   // Exit
  TPanel* Panel2 = nullptr;   // Connect
  TPanel* Panel3 = nullptr;   // make a nick
  TPanel* Logos[6] = {};      // the network presets
  TMainMenu* MainMenu1 = nullptr;   // hidden: the preset and nick shortcuts
  TMenuItem* nick1 = nullptr;

  void Panel2Click(TObject* Sender);   // Connect
  void Panel1Click(TObject* Sender);   // Exit: saves, then closes
  void FormKeyPress(TObject* Sender, char& Key);
  void nick1Click(TObject* Sender);    // a random pronounceable nick into the nick box
  void PresetClick(TObject* Sender);   // a logo or its shortcut: server and port of that network
  // Closing the chat settings of a "-tavik" run ends the program, without the exit question.
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Recaption();   // every text from the chat text table, in the current language

  // The boxes and the background choice: once the window is made, they are the settings.
  net::ChatValues Values() const;
  void SetValues(const net::ChatValues& v);

  static AnsiString MakeNick();
  static const char* PresetHost(int i);   // 0..5
  static const char* PresetPort(int i);

private:
  std::vector<std::pair<TComponent*, int>> m_texts;   // control and its chat text id
  bool m_connecting = false;   // Connect runs, until the chat it opened closes
};

namespace Unit30 {
extern platform::LateForm<TForm30> Form30;   // the one instance, made on first use, alive until exit
// Lookup key of the password in the keyring, as the last load or save of chat.ini left it;
// empty while the password has no stored copy.
extern std::string passkey;
// Set once the user was told that no keyring answered and the password lives for this run only.
extern bool keyringtold;
// The chat settings while the window is not made: the start-up reads chat.ini and makes a nick
// into them, and the window takes them into its boxes when it is made (then they go back to the
// window's first values).
net::ChatValues& unmade_values();
}
using Unit30::Form30;
