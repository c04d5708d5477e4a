// The chat's side of IRC: connecting and identifying, joining and leaving, the current channel,
// and one log line for every event the client raises.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "net/form28.h"
#include "net/form30.h"
#include "net/irc_client.h"
#include "platform/edits.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "ui/lg.h"

namespace Unit28 {
// Turns the IRC client's events into chat lines and keeps the window's channel state in step with
// them. ConnectIrcEvents hangs the handlers on the client; they build their text from numbered
// strings and end in ChatLog. StartChat stores the autojoin channels before DoConnect, because the
// connected event takes them from there. A channel listing has two stages: on_list collects and
// sorts the entries, then ListTim ticks write one channel each until the end or until the input
// line changes. Both stages work on clist and its counters, which drop_list resets together.
AnsiString chanstr;
int tim5count = 0;
bool manualuserlist = false;
std::vector<std::string>* clist = nullptr;
AnsiString brklist;
}  // namespace Unit28

namespace {
constexpr int kNormal = 0, kStatus = -1, kSystem = -2, kTavik = -3;
const AnsiString kColour("\x03");

AnsiString tx(int id) {
  AnsiString s;
  Lg::TVX(id, s);
  return s;
}

AnsiString a(const std::string& s) { return AnsiString(s); }

void log(const AnsiString& text, int kind) { Form28->ChatLog(text, kind); }

// The client's index counts from 0 and is shown from 1, as in GetChanStr: index 0 gives "[1.#chat]
// ".
AnsiString channel_ref(const net::IrcChannel& c) {
  const int i = Form28->IdIRC1->ChannelIndex(c.Name);
  return "[" + IntToStr(i + 1) + "." + a(c.Name) + "] ";
}

// Every handler ends quietly on a failure inside it.
template <class F>
auto guarded(F f) {
  // The handler keeps its own copy of f and outlives this call, so a lambda passed in must not
  // capture locals by reference.
  return [f](auto&&... args) {
    try {
      f(args...);
    } catch (...) {
    }
  };
}

// The autojoin channels of the connection under way: a server takes JOIN only once it has
// accepted the registration (its welcome), so they wait for it.
AnsiString g_autojoin;

// The listing's entries as collected, upper-cased: each new entry is looked up once.
std::unordered_set<std::string> g_listed;
// Channels of the sorted listing already written; the rest follow one per ListTim tick, so the
// window and the server's further lines go on between them.
std::size_t g_printed = 0;
// Set once the listing is sorted. From then on on_list adds nothing to it, so the order and the
// total shown beside each channel stay fixed.
bool g_printing = false;

// Ends a listing at any stage; with none, deleting the null clist does nothing. Callers must not
// use clist afterwards until a new one is allocated.
void drop_list() {
  delete Unit28::clist;
  Unit28::clist = nullptr;
  g_listed.clear();
  g_printed = 0;
  g_printing = false;
  Form28->ListTim->Enabled = false;
}

// Reads the second field: in "#chat 42 hello" the spaces are at 5 and 8, so two characters from 6
// give 42. Without a second space, substr cuts the oversized length to the rest of the entry. A
// missing or non-numeric count is 0.
int user_count(const std::string& entry) {
  const std::size_t b = entry.find(' ');
  if (b == std::string::npos) return 0;
  return AnsiString(entry.substr(b + 1, entry.find(' ', b + 1) - b - 1)).ToIntDef(0);
}

// True means clist has been deleted, so the caller must return at once. The whole input text is
// compared with the snapshot, so an edit undone before the next check goes unnoticed.
bool interrupted() {
  if (Form28->Edit1->Text == Unit28::brklist) return false;
  drop_list();
  log(tx(38), kTavik);
  return true;
}

// Splits at the first two spaces only, so the topic keeps its own: "#chat 42 hello all" gives
// "#chat", "42" and "hello all". Absent fields become empty. A failure costs only the rest of this
// channel's lines, since callers have already advanced g_printed.
void print_channel(std::size_t i) {
  try {
    const std::string& e = (*Unit28::clist)[i];
    const std::size_t b1 = e.find(' ');
    const std::size_t b2 = b1 == std::string::npos ? b1 : e.find(' ', b1 + 1);
    const std::string name = e.substr(0, b1);
    const std::string users = b1 == std::string::npos ? "" : e.substr(b1 + 1, b2 == std::string::npos ? b2 : b2 - b1 - 1);
    const std::string topic = b2 == std::string::npos ? "" : e.substr(b2 + 1);
    AnsiString first = IntToStr(int(i) + 1) + "/" + IntToStr(int(Unit28::clist->size())) + " " + kColour + Unit28::vcolor + a(name) + kColour;
    if (name == "*") first += tx(45);
    log(first, kStatus);
    log(kColour + Unit28::opcolor + a(users) + tx(41) + kColour, kStatus);
    log(tx(42) + a(topic), kStatus);
    log("", kStatus);
  } catch (...) {
  }
}

// The next channel of the listing, or its end once every channel is written.
void print_next() {
  if (!Unit28::clist || !g_printing) {
    Form28->ListTim->Enabled = false;
    return;
  }
  const std::size_t n = Unit28::clist->size();
  // Tested before the interruption, so a fully written listing still reports its total after the
  // input line changed. With three channels, on_list writes the first, two ticks write the others
  // and the third tick ends here.
  if (g_printed == n) {
    log(tx(37) + IntToStr(int(n)), kTavik);
    drop_list();
    return;
  }
  if (interrupted()) return;
  print_channel(g_printed++);
}

void on_list(const net::IrcListEntries& entries, std::size_t position, bool last) {
  using Unit28::clist;
  // A first batch that is not also the last starts a new listing and discards the previous one,
  // even half written. The input line is saved here for interrupted to compare with.
  if (position == 0 && !last) {
    drop_list();
    clist = new std::vector<std::string>();
    Unit28::brklist = Form28->Edit1->Text;
    log(tx(40), kTavik);
  }
  // After an interruption clist is null, so the remaining batches of that listing are dropped
  // here.
  if (!clist || g_printing) return;
  if (interrupted()) return;
  for (const std::string& e : entries) {
    if (e.empty()) continue;
    // The whole entry is compared, not just the name: "#a 5 hi" and "#A 5 HI" count as one, while
    // "#a 6 hi" is kept as another.
    if (g_listed.insert(AnsiString(e).UpperCase().str()).second) clist->push_back(e);
  }
  if (!last) return;
  g_listed.clear();
  log(IntToStr(int(clist->size())) + tx(39), kTavik);
  // Largest channels first; the stable sort leaves equal counts in order of arrival.
  std::stable_sort(clist->begin(), clist->end(), [](const std::string& x, const std::string& y) { return user_count(x) > user_count(y); });
  g_printing = true;
  // An empty listing has no element for print_channel to read; print_next finds 0 of 0 written and
  // goes straight to the closing line.
  if (clist->empty()) {
    print_next();
    return;
  }
  print_channel(g_printed++);
  // Off and on again, so that a full interval passes between the first channel and the second.
  Form28->ListTim->Enabled = false;
  Form28->ListTim->Enabled = true;
}

void after_leaving(const net::IrcChannel& channel) {
  Form28->Label1->Caption = Form28->GetChanStr();
  const int left = Form28->IdIRC1->ChannelIndex(channel.Name);
  // Keeps curchan within the list as later channels move down: with left at 1, a curchan of 2
  // becomes 1 and 0 stays. The next line catches the step from 0 to -1.
  if (Unit28::curchan >= left) --Unit28::curchan;
  if (Unit28::curchan < 0) Unit28::curchan = 0;
  Form28->RepaintKeyboard();
  // Restarting the timer puts the second refresh off, so several departures in a row end in one
  // Timer4Timer run.
  Form28->Timer4->Enabled = false;
  Form28->Timer4->Enabled = true;
}

AnsiString nick_of(const net::IrcUser* u) { return u ? a(u->Nick) : AnsiString(); }

// Fills a slot with a handler that picks its text by whether the acting user is known: user, text,
// target, or just target and text. An empty target logs nothing.
void target_event(net::IrcClient::TargetEvent& slot, int with_user, int without_user) {
  slot = guarded([with_user, without_user](const net::IrcUser* user, const net::IrcChannel& channel, const std::string& target) {
    if (target.empty()) return;
    if (user) log(channel_ref(channel) + a(user->Nick) + tx(with_user) + a(target), kTavik);
    else log(channel_ref(channel) + a(target) + tx(without_user), kTavik);
  });
}

// Unlike target_event there is no wording without a user, so such an event is not logged.
void mask_event(net::IrcClient::TargetEvent& slot, int id) {
  slot = guarded([id](const net::IrcUser* user, const net::IrcChannel& channel, const std::string& mask) {
    if (user) log(channel_ref(channel) + a(user->Nick) + tx(id) + a(mask), kTavik);
  });
}
}  // namespace

// Puts multi-line text on one log line: "a\r\nb" becomes "a; b", while a lone line feed vanishes
// without a separator.
AnsiString TForm28::RemoveEnters(const AnsiString& text) {
  std::string out;
  for (char c : text.str()) {
    if (c == '\r') out += "; ";
    else if (c != '\n') out += c;
  }
  return AnsiString(out);
}

// Two channels give "1.#a 2.#b ", with the trailing space; no channels give an empty string.
AnsiString TForm28::GetChanStr() {
  AnsiString s;
  const auto& channels = IdIRC1->Channels();
  for (std::size_t i = 0; i < channels.size(); ++i) s += IntToStr(int(i) + 1) + "." + a(channels[i].Name) + " ";
  return s;
}

// Repaints only when the channel line differs from the last one seen, so it is cheap to call
// often.
void TForm28::CheckChanStr() {
  const AnsiString s = GetChanStr();
  if (s == Unit28::chanstr) return;
  Unit28::chanstr = s;
  RepaintKeyboard();
}

// Other handlers run during the wait, so callers must expect shared state to have changed on
// return. The unsigned subtraction stays right when the tick count wraps past zero.
void TForm28::WaitForPause(int ms) {
  const std::uint32_t start = GetTickCount();
  while (GetTickCount() - start < std::uint32_t(ms)) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void TForm28::StartChat() {
  NewChatLog();
  ChatLog("-=Tavik IRC=-", kTavik);
  AnsiString count;
  Lg::TVXC(-1, count);
  const int n = count.ToIntDef(0);
  for (int i = 0; i < n; ++i) {
    AnsiString line;
    Lg::TVXC(i, line);
    ChatLog(line, kTavik);
  }
  // Must be set before DoConnect, since OnConnected reads it. If the attempt has already failed on
  // return, it is emptied so that a later connection does not join these channels.
  g_autojoin = Form30->Edit5->Text.get().Trim();
  DoConnect();
  if (!IdIRC1->Connecting() && !IdIRC1->Connected()) g_autojoin = "";
}

// The connection is made off the interface thread; a failure comes back as connect_failed.
void TForm28::DoConnect() {
  ChatLog(tx(0) + a(IdIRC1->Host) + ":" + IntToStr(IdIRC1->Port), kNormal);
  Unit28::tim5count = 0;
  try {
    IdIRC1->Connect();
  } catch (const Exception& e) {
    connect_failed(e.Message);
  }
}

// Reached both from an exception in DoConnect and from the client's OnConnectFailed event.
void TForm28::connect_failed(const AnsiString& reason) {
  g_autojoin = "";
  ChatLog(tx(1) + " (" + RemoveEnters(reason) + ")", kNormal);
  DoDisconnect();
}

// Each step has its own try, so a failing Quit does not prevent the disconnect. The second form of
// Disconnect is used only when the plain one throws, and nothing escapes to the caller.
void TForm28::DoDisconnect() {
  try {
    IdIRC1->Quit("");
  } catch (...) {
  }
  try {
    IdIRC1->Disconnect();
  } catch (...) {
    try {
      IdIRC1->Disconnect(true);
    } catch (...) {
    }
  }
}

// The text goes to Join unsplit, so a comma-separated autojoin list is one request.
void TForm28::DoJoin(const AnsiString& channel) {
  if (!IdIRC1->Connected()) return;
  try {
    ChatLog(tx(6) + channel, kStatus);
    IdIRC1->Join(channel.str());
  } catch (...) {
  }
}

void TForm28::DoPart(const AnsiString& channel) {
  if (!IdIRC1->Connected()) return;
  try {
    ChatLog(tx(12) + channel, kStatus);
    IdIRC1->Part(channel.str());
  } catch (...) {
  }
}

void TForm28::Timer5Timer(TObject*) {
  // The first tick after connecting does the work and the second stops the timer. A tick arriving
  // during the pauses below therefore cannot identify twice.
  if (++Unit28::tim5count >= 2) {
    Timer5->Enabled = false;
    return;
  }
  if (!Unit28::passw.IsEmpty()) {
    try {
      IdIRC1->Say("NickServ", "identify " + Unit28::passw.str());   // never logged
    } catch (...) {
    }
  }
  WaitForPause(200);
  try {
    // The nick is read after the pause, so the mode applies to the one in use by then. This is
    // sent even when there is no password.
    IdIRC1->Raw("MODE " + IdIRC1->Nick() + (Unit28::cinvis == 1 ? " +i" : " -i"));
  } catch (...) {
  }
  WaitForPause(200);
}

void TForm28::ListTimTimer(TObject*) { print_next(); }

// Silent, unlike interrupted, which logs a line as it drops the listing.
void TForm28::DropListing() {
  if (Unit28::clist) drop_list();
}

// Runs once per start. In browser mode the title label is left alone, as it is not showing
// channels then.
void TForm28::Timer4Timer(TObject*) {
  Timer4->Enabled = false;
  if (Unit28::mainmode != 1) return;
  Label1->Caption = GetChanStr();
  RepaintKeyboard();
}

void TForm28::IrcMessage(const net::IrcUser* user, const net::IrcChannel* channel, const std::string& content, bool action) {
  try {
    const AnsiString nick = nick_of(user);
    const AnsiString sep = action ? " " : ":";
    if (channel) {
      int attribute = 0;
      const std::string who = nick.str();
      for (const net::IrcName& n : channel->Names) {
        // The names list may hold a nick bare or with its "+" or "@" prefix, so all three forms
        // are tried. A sender not found keeps attribute 0 and the plain colour.
        if (n.Nick == who || n.Nick == "+" + who || n.Nick == "@" + who) {
          attribute = n.Attribute;
          break;
        }
      }
      if (action) {
        ChatLog(channel_ref(*channel) + nick + " " + a(content), kTavik);
      } else {
        static const char* prefixes[] = {"", "@", "+", "@+"};
        // Attribute 3 is both op and voiced: it takes the op colour and the "@+" prefix. The mask
        // keeps the prefix index within 0 to 3.
        const AnsiString colour = attribute == 1 || attribute == 3 ? Unit28::opcolor : attribute == 2 ? Unit28::vcolor : Unit28::uscolor;
        ChatLog(channel_ref(*channel) + kColour + colour + prefixes[attribute & 3] + nick + kColour + ":" + a(content), kNormal);
      }
    } else {
      ChatLog(kColour + "13[" + tx(14) + nick + "]" + sep + a(content) + kColour, kNormal);
    }
    // Lets the window show the line during a burst of messages. It comes last because handlers run
    // here may change the client's channels, and user and channel are not used afterwards.
    Application->ProcessMessages();
  } catch (...) {
  }
}

void TForm28::IrcNames(const net::IrcChannel& channel) {
  try {
    std::vector<net::IrcName> names = channel.Names;
    ChatLog(kColour + Unit28::uscolor + tx(7) + a(channel.Name) + tx(8) + IntToStr(int(names.size())) + tx(9) + kColour, kStatus);
    // 100 names are still listed, 101 are not unless the list was asked for. The request flag is
    // cleared below, so it covers one reply.
    if (!Unit28::manualuserlist && names.size() > 100) {
      ChatLog(tx(51), kTavik);
      ChatLog(tx(52), kTavik);
      return;
    }
    Unit28::manualuserlist = false;
    static const char* prefixes[] = {"", "@", "+", "@+"};
    // Prefixes go into the local copy, leaving the client's list as it was. The sort groups by
    // this first character, so it must come before it.
    for (net::IrcName& n : names) n.Nick = prefixes[n.Attribute & 3] + n.Nick;
    const auto group = [](const std::string& s) { return s.empty() ? 2 : s[0] == '@' ? 0 : s[0] == '+' ? 1 : 2; };
    std::stable_sort(names.begin(), names.end(), [&](const net::IrcName& x, const net::IrcName& y) {
      const int gx = group(x.Nick), gy = group(y.Nick);
      if (gx != gy) return gx < gy;
      // The prefix is skipped so that nicks compare by name, ignoring case: "@al", "@Bo", "+amy",
      // "Zed". Groups 0 and 1 are never empty strings, so skipping one character is in range.
      const std::size_t skip = gx == 2 ? 0 : 1;
      return AnsiString(x.Nick.substr(skip)).UpperCase().str() < AnsiString(y.Nick.substr(skip)).UpperCase().str();
    });
    for (const net::IrcName& n : names) {
      const AnsiString colour = n.Attribute == 1 ? Unit28::opcolor : n.Attribute == 2 ? Unit28::vcolor : Unit28::uscolor;
      ChatLog(kColour + colour + a(n.Nick) + kColour, kStatus);
    }
  } catch (...) {
  }
}

// IdIRC1, Timer4 and Timer5 must exist before this call, as all three are used at once.
void TForm28::ConnectIrcEvents() {
  net::IrcClient& c = *IdIRC1;
  Timer4->OnTimer = platform::method(this, &TForm28::Timer4Timer);
  Timer5->OnTimer = platform::method(this, &TForm28::Timer5Timer);
  c.OnConnected = guarded([this] {
    ChatLog(tx(3), kNormal);
    Unit28::tim5count = 0;
    Timer5->Enabled = true;
    // Copied and cleared before joining, so the list serves one connection; a later one joins
    // nothing unless StartChat fills it again.
    const AnsiString channels = g_autojoin;
    g_autojoin = "";
    if (!channels.IsEmpty()) DoJoin(channels);
  });
  c.OnConnectFailed = guarded([this](const std::string& reason) { connect_failed(a(reason)); });
  c.OnDisconnected = guarded([] { log(tx(2), kNormal); });
  c.OnStatus = guarded([](const std::string& text) { log(a(text), kStatus); });
  c.OnSocketError = guarded([](const std::string& socket, const std::string& message) {
    log(tx(4) + a(socket) + " " + TForm28::RemoveEnters(a(message)), kStatus);
  });
  c.OnError = guarded([](const net::IrcUser* user, const std::string& numeric, const std::string& error) {
    log(tx(5) + (user ? a(user->Nick) + " " : AnsiString()) + a(numeric) + " " + a(error), kStatus);
  });
  c.OnSystem = guarded([](const net::IrcUser* user, int code, const std::string& command, const std::string& content) {
    log("< >" + (user ? a(user->Nick) + " " : AnsiString()) + IntToStr(code) + " " + a(command) + " " + a(content), kSystem);
  });
  c.OnNotice = guarded([](const net::IrcUser*, const net::IrcChannel*, const std::string& content) { log("< > " + a(content), kSystem); });
  // Not wrapped in guarded, because IrcMessage catches its own failures; the same holds for
  // IrcNames.
  c.OnMessage = [this](const net::IrcUser* u, const net::IrcChannel* ch, const std::string& text) { IrcMessage(u, ch, text, false); };
  c.OnAction = [this](const net::IrcUser* u, const net::IrcChannel* ch, const std::string& text) { IrcMessage(u, ch, text, true); };
  c.OnJoin = guarded([](const net::IrcUser* u, const net::IrcChannel& ch) { log(nick_of(u) + tx(16) + a(ch.Name), kStatus); });
  c.OnPart = guarded([](const net::IrcUser* u, const net::IrcChannel& ch) { log(nick_of(u) + tx(17) + a(ch.Name), kStatus); });
  c.OnQuit = guarded([](const net::IrcUser* u) { log(nick_of(u) + tx(18), kStatus); });
  c.OnNickChange = guarded([](const net::IrcUser* u, const std::string& nick) { log(nick_of(u) + tx(23) + a(nick), kStatus); });
  // The event brings the old nick; the new one is read from the client.
  c.OnNickChanged = guarded([this](const std::string& old) { log(a(old) + tx(23) + a(IdIRC1->Nick()), kStatus); });
  c.OnNicksInUse = guarded([](const std::string& nick) { log(a(nick) + tx(24), kTavik); });
  c.OnTopic = guarded([](const net::IrcUser* u, const net::IrcChannel*, const std::string& name, const std::string& topic) {
    log("<T " + a(name) + "> " + a(topic) + (u ? " (" + a(u->Nick) + ")" : AnsiString()), kNormal);
  });
  c.OnKick = guarded([](const net::IrcUser* u, const std::string& victim, const net::IrcChannel& ch) {
    if (victim.empty()) return;
    if (u) log(channel_ref(ch) + a(u->Nick) + tx(20) + a(victim), kTavik);
    else log(channel_ref(ch) + a(victim) + tx(50), kTavik);
  });
  c.OnKill = guarded([](const net::IrcUser* u, const std::string& victim, const std::string& reason) {
    log(nick_of(u) + tx(21) + a(victim) + tx(22) + a(reason), kTavik);
  });
  target_event(c.OnOp, 27, 46);
  target_event(c.OnDeop, 31, 49);
  target_event(c.OnVoice, 26, 47);
  target_event(c.OnDevoice, 30, 48);
  mask_event(c.OnBan, 19);
  mask_event(c.OnUnban, 25);
  c.OnAway = guarded([](const net::IrcUser* u) { log(nick_of(u) + " " + tx(34), kStatus); });
  c.OnNowAway = guarded([](const std::string& text) { log(tx(32) + ": " + a(text), kStatus); });
  c.OnUnAway = guarded([](const std::string& text) { log(tx(33) + ": " + a(text), kStatus); });
  c.OnWallops = guarded([](const net::IrcUser* u, const std::string& text) {
    log(tx(28) + (u ? a(u->Nick) + ": " : AnsiString()) + a(text), kTavik);
  });
  c.OnChannelMode = guarded([](const net::IrcUser*, const net::IrcChannel*, const std::string& name, const std::string& modes) {
    log(a(name) + ": " + a(modes), kStatus);
  });
  c.OnChannelModeChanged = guarded([](const net::IrcUser* u, const net::IrcChannel& ch) {
    log(channel_ref(ch) + nick_of(u) + tx(35) + a(ch.GetModeString()), kStatus);
  });
  c.OnUserMode = guarded([](const std::string& modes) { log(tx(36) + a(modes), kStatus); });
  c.OnInvite = guarded([](const net::IrcUser* u, const std::string& channel) {
    log(nick_of(u) + tx(29) + a(channel), kTavik);
    log(tx(43), kTavik);
    Unit28::invchan = a(channel);
  });
  c.OnJoined = guarded([this](const net::IrcChannel&) {
    Label1->Caption = GetChanStr();
    RepaintKeyboard();
    // The newest channel becomes current: with three joined, index 2. The second repaint shows
    // that choice.
    Unit28::curchan = std::max(0, int(IdIRC1->Channels().size()) - 1);
    RepaintKeyboard();
  });
  c.OnParted = guarded([](const net::IrcChannel& ch) { after_leaving(ch); });
  // The user's own removal, so the current channel is adjusted as after a part; OnKick only logs.
  c.OnKicked = guarded([](const net::IrcUser* kicker, const net::IrcChannel& ch) {
    log(nick_of(kicker) + tx(44) + a(ch.Name), kTavik);
    after_leaving(ch);
  });
  c.OnNames = [this](const net::IrcChannel& ch) { IrcNames(ch); };
  c.OnList = guarded(on_list);
}
