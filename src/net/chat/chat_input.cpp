// The input line's Enter: an address or a web search in browser mode, a message or a slash
// command in chat mode; the style keys; sending with its echo in the log.
#include <cstdio>
#include <string>

#include "net/form28.h"
#include "net/form30.h"
#include "net/irc_client.h"
#include "platform/edits.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/net/web_view.h"
#include "ui/lg.h"

namespace Unit28 {
// A bare host name: BrowserEnter puts the scheme before it and the search path after it.
AnsiString searchhost = "www.google.com";
}

namespace {
constexpr int kNormal = 0, kStatus = -1, kTavik = -3;
// The IRC colour control character. With digits after it, it sets the colour; alone, it ends the
// colouring.
const AnsiString kColour("\x03");

AnsiString tx(int id) {
  AnsiString s;
  Lg::TVX(id, s);
  return s;
}

bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Null when no channel is joined or curchan is out of range, so callers must test it. The result
// points into the client's list: use it before anything that may change that list.
const net::IrcChannel* current_channel() {
  const auto& channels = Form28->IdIRC1->Channels();
  if (channels.empty()) return nullptr;
  const int i = Unit28::curchan;
  return i >= 0 && i < int(channels.size()) ? &channels[i] : nullptr;
}

template <class F>
void quietly(F&& f) {
  // An exception ends the passed steps at the point of failure, and the caller is not told;
  // whatever must happen regardless belongs after the call.
  try {
    f();
  } catch (...) {
  }
}

void new_log() {
  Form28->NewChatLog();
  Form28->ChatLog(tx(13), kTavik);
}

bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// One private-line echo; a NickServ identification shows asterisks, never the password.
AnsiString private_echo(const AnsiString& target, const AnsiString& text) {
  // Compared without regard to case or surrounding blanks, so "/ns identify" and "/w NickServ
  // IDENTIFY" are both masked. Only the echo is changed; the text sent is not.
  const bool identify = target.UpperCase() == "NICKSERV" && starts(text.UpperCase().Trim().str(), "IDENTIFY");
  return kColour + "13[" + tx(15) + target + "]: " + (identify ? AnsiString("****************") : text) + kColour;
}
}  // namespace

// Sends a message or an action and echoes it: on the current channel as our own line there,
// anywhere else as a private line. A failure (no connection) sends and shows nothing.
void TForm28::SendAndClear(const AnsiString& target, const AnsiString& text, bool action) {
  quietly([&] {
    // Sending comes before the echo, so a throw here also skips the echo. The input line is
    // cleared after the guarded block, in either case.
    if (action) IdIRC1->Action(target.str(), text.str());
    else IdIRC1->Say(target.str(), text.str());
    const net::IrcChannel* ch = current_channel();
    if (ch && target.str() == ch->Name) {
      const net::IrcUser* own = IdIRC1->GetUser(IdIRC1->Nick());
      // Stands in when the client has no user entry for our nick, so that the line still carries a
      // name.
      const net::IrcUser self{IdIRC1->Nick(), ""};
      IrcMessage(own ? own : &self, ch, text.str(), action);
    } else {
      ChatLog(private_echo(target, text), kNormal);
    }
  });
  Edit1->Clear();
}

void TForm28::SayAndClear(const AnsiString& target, const AnsiString& text) { SendAndClear(target, text, false); }
void TForm28::ActAndClear(const AnsiString& target, const AnsiString& text) { SendAndClear(target, text, true); }

void TForm28::Edit1Change(TObject*) {
  if (Unit28::mainmode == 1) CheckChanStr();
}

void TForm28::ChatKeyUp(WORD Key, TShiftState Shift) {
  if (Unit28::mainmode == 1 && Edit1->Focused() && Shift.Contains(ssCtrl)) {
    // Ctrl+O counts as a style key only when nothing is selected.
    const bool style = Key == 'B' || Key == 'K' || Key == 'I' || Key == 'U' || Key == 'R' || (Key == 'O' && Edit1->SelLength == 0);
    if (style) {
      // A letter's control code is its ASCII code less 64: B gives 2 and U gives 21. K would give
      // 11, but the colour code is 3, so it is set apart.
      const char byte = Key == 'K' ? 3 : char(Key - 64);
      // Positions count characters; in code page 1251 each is one byte.
      std::string text = Edit1->Text.get().str();
      const std::size_t at = std::min<std::size_t>(std::size_t(int(Edit1->SelStart)), text.size());
      text.insert(at, 1, byte);
      Edit1->Text = AnsiString(text);
      // Puts the caret behind the inserted byte, so typing goes on inside the new style.
      Edit1->SelStart = int(at) + 1;
    }
  }
  if (Key == VK_RETURN && Edit1->Focused() && !Shift.Contains(ssAlt)) {
    if (Shift.Contains(ssShift)) {
      Edit1->SelectAll();
      if (Edit1->CanFocus()) Edit1->SetFocus();
    } else if (Unit28::mainmode == 0) {
      BrowserEnter();
    } else {
      ChatEnter();
    }
  }
}

void TForm28::BrowserEnter() {
  std::string line = Edit1->Text.get().str();
  if (line.empty()) return;
  std::string address;
  if (AnsiString(line).UpperCase() == "ABOUT:BLANK") {
    address = line;
  } else {
    std::string u = AnsiString(line).UpperCase().Trim().str();
    // Text without a scheme becomes a search when it holds a blank or has no dot: "cats" is
    // searched, "example.com" is opened. A leading "g " forces a search.
    if (!starts(u, "G ") && u.find("://") == std::string::npos &&
        (u.find(' ') != std::string::npos || u.find('.') == std::string::npos)) {
      u = "G " + u;
      line = "G " + line;
    }
    if (starts(u, "G ")) {
      std::string query;
      // Every UTF-8 byte is escaped, letters included, so "hi" becomes "%68%69" and no character
      // needs a special case. The unsigned type keeps bytes above 127 to two hex digits.
      for (unsigned char c : AnsiString(line.substr(2)).ToUtf8()) {
        char group[4];
        std::snprintf(group, sizeof group, "%%%02X", c);
        query += group;
      }
      address = "http://" + Unit28::searchhost.str() + "/search?q=" + query;
    } else {
      address = line.find("://") == std::string::npos ? "http://" + line : line;
      if (address.find("file://") != std::string::npos) {
        std::string spaced;
        for (char c : address) spaced += c == ' ' ? std::string("%20") : std::string(1, c);
        address = spaced;
      }
    }
  }
  Edit1->Text = AnsiString(address);
  try {
    Unit28::wb->Navigate(AnsiString(address));
  } catch (...) {
    Unit28::lfinish = GetTickCount();
  }
}

void TForm28::ChatEnter() {
  const AnsiString typed = Edit1->Text;
  const std::string line = typed.str();
  if (line.empty()) return;
  // Commands are matched in upper case, while the arguments in rest keep the case as typed. The
  // blank inside a prefix keeps commands apart: "/NICK " does not catch "/NICKSERV ", nor "/P "
  // the bare "/P".
  const std::string u = typed.UpperCase().str();
  const std::size_t blank = line.find(' ');
  const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  net::IrcClient& irc = *IdIRC1;
  const net::IrcChannel* current = current_channel();
  const auto clear = [this] { Edit1->Clear(); };
  const auto raw = [&irc](const std::string& l) { quietly([&] { irc.Raw(l); }); };

  if (starts(u, "/JOIN ") || starts(u, "/J ")) {
    DoJoin(AnsiString(rest));
    clear();
  } else if (u == "/PART" || u == "/P") {
    if (current) DoPart(AnsiString(current->Name));
    clear();
    RepaintKeyboard();
  } else if (starts(u, "/BLACK") || starts(u, "/WHITE")) {
    (starts(u, "/BLACK") ? Form30->RadioButton1 : Form30->RadioButton2)->Checked = true;
    FormResize(this);
    new_log();
    clear();
  } else if (starts(u, "/RC")) {
    clear();
    DoDisconnect();
    DoConnect();
  } else if (starts(u, "/PART ") || starts(u, "/P ")) {
    if (!rest.empty()) {
      if (all_digits(rest)) {
        // Leading zeros are dropped, so "007" means channel 7 and "000" becomes "0", which is then
        // refused.
        const std::size_t first = rest.find_first_not_of('0');
        const std::string digits = first == std::string::npos ? "0" : rest.substr(first);
        // More than nine digits might not fit an int and would make stoi throw, so such a number
        // becomes -1 and is reported as typed.
        const int n = digits.size() > 9 ? -1 : std::stoi(digits);
        const int count = int(irc.Channels().size());
        if (n >= 1 && n <= count) {
          // Numbers count from 1, as on the panel's Stop button in chat mode, hence the n - 1.
          DoPart(AnsiString(irc.Channels()[n - 1].Name));
          RepaintKeyboard();
        } else {
          ChatLog(AnsiString(n < 0 ? rest : digits) + tx(11), kStatus);
        }
      } else {
        DoPart(AnsiString(rest));
      }
    }
    clear();
  } else if (u == "/I") {
    if (!Unit28::invchan.IsEmpty()) DoJoin(Unit28::invchan);
    clear();
  } else if (starts(u, "/NICKSERV ") || starts(u, "/NS ")) {
    SayAndClear("nickserv", AnsiString(rest));
  } else if (starts(u, "/INFO ")) {
    SayAndClear("nickserv", AnsiString("info " + rest));
  } else if (starts(u, "/QUIT ") || u == "/QUIT") {
    clear();
    quietly([&] {
      irc.Quit(rest);
      irc.Disconnect();
      Close();
    });
  } else if (starts(u, "/LIST")) {
    raw("LIST " + rest);
    clear();
  } else if (starts(u, "/USERS") || starts(u, "/NAMES")) {
    if (!current) {
      ChatLog(tx(10), kNormal);
    } else {
      // The known names are cleared and the flag is set before the request goes out, so both are
      // in place when the reply arrives.
      IdIRC1->ClearNames(current->Name);
      Unit28::manualuserlist = true;
      raw("NAMES " + current->Name);
    }
    clear();
  } else if (starts(u, "/MEMOSERV ") || starts(u, "/MS ")) {
    SayAndClear("memoserv", AnsiString(rest));
  } else if (starts(u, "/CHANSERV ") || starts(u, "/CS ")) {
    SayAndClear("chanserv", AnsiString(rest));
  } else if (starts(u, "/WHOIS ")) {
    raw("WHOIS " + rest);
    clear();
  } else if (starts(u, "/NICK ")) {
    quietly([&] { irc.SetNick(rest); });
    clear();
  } else if (starts(u, "/W ") || starts(u, "/MSG ")) {
    const std::size_t b = rest.find(' ');
    // Without a blank, b is npos and the whole rest is the target, with empty text. "/w bob hi
    // there" gives "bob" and "hi there".
    const std::string target = rest.substr(0, b);
    const std::string text = b == std::string::npos ? std::string() : rest.substr(b + 1);
    SayAndClear(AnsiString(target), AnsiString(text));
  } else if (starts(u, "/MODE ")) {
    raw("MODE " + rest);
    clear();
  } else if (starts(u, "/RAW ")) {
    raw(rest);
    clear();
  } else if (starts(u, "/CLS")) {
    new_log();
    clear();
  } else if (starts(u, "/COLOR")) {
    AnsiString table;
    // Writes each number in colour 0 on the background of that number, so the user sees which code
    // gives which colour.
    for (int n = 0; n < 16; ++n) table += kColour + "0," + IntToStr(n) + " " + IntToStr(n) + " ";
    ChatLog(table + kColour + " =)", kStatus);
    clear();
  } else if (starts(u, "/ME ")) {
    if (!current) ChatLog(tx(10), kNormal);
    else ActAndClear(AnsiString(current->Name), AnsiString(rest));
    clear();
  } else if (!current) {
    ChatLog(tx(10), kNormal);   // the text stays for after the join
  } else {
    // Text that matched no command ends here and is sent to the current channel as typed, even if
    // it begins with a slash.
    SayAndClear(AnsiString(current->Name), typed);
  }
}
