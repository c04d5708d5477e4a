// The command routines of the panel buttons and the hotkeys, in browser and in chat mode.
#include <cstdio>

#include "net/form28.h"
#include "net/irc_client.h"
#include "platform/edits.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"

namespace {
// Gives the panel commands two meanings: with mainmode 0 they act on the page, otherwise mostly on
// the chat. Stopping, reloading and moving through the history of a page share one sequence,
// busy_stamp, stop_page and then the navigation, run inside ignoring_failures so that an exception
// ends there. The switch commands go through toggle_switches, which hands the new values on by
// Refreshwb. Chat commands that need a channel get it from current_channel and do nothing without
// one.
bool browsing() { return Unit28::mainmode == 0; }

// Has to run before Stop, while Busy can still report the load that is being broken off.
void busy_stamp() {
  if (Unit28::wb->Busy()) Unit28::lfinish = GetTickCount();
}

void stop_page() {
  Unit28::wb->Stop();
  Unit28::curstat = 0;
  Form28->RepaintKeyboard();
}

// Each switch swaps 0 and 1; the new values apply to the next load.
void toggle_switches(std::initializer_list<int*> switches) {
  for (int* v : switches) *v = *v == 0 ? 1 : 0;
  Form28->RepaintKeyboard();
  const AnsiString kept = Form28->Edit1->Text;
  Unit28::lstart = GetTickCount();
  Form28->Refreshwb();
  Form28->Edit1->Text = kept;
  Form28->Defocus();
}

template <class F>
void ignoring_failures(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

// Chat mode: the joined channel the input line talks to, or nothing.
const net::IrcChannel* current_channel() {
  const auto& channels = Form28->IdIRC1->Channels();
  const int i = Unit28::curchan;
  // curchan starts at -1, and DoStop sets it to 0 even with no channel joined; the range check
  // turns both into a null result that callers must test.
  return i >= 0 && i < int(channels.size()) ? &channels[i] : nullptr;
}

// The nick service's auto-join list: one change, then the list as it now stands.
void ajoin(const char* change) {
  const net::IrcChannel* ch = current_channel();
  if (!ch) return;
  // The name is put into the message before messages are processed, and ch is not used afterwards,
  // since the channel list may change meanwhile.
  Form28->SayAndClear("nickserv", AnsiString(change + ch->Name));
  Application->ProcessMessages();
  Form28->SayAndClear("nickserv", "ajoin list");
  Application->ProcessMessages();
}
}  // namespace

void TForm28::DoStop() {
  if (!browsing()) {
    ignoring_failures([this] {
      busy_stamp();
      // Steps to the next channel and wraps: with three channels, index 2 becomes 3 and then 0.
      if (++Unit28::curchan >= int(IdIRC1->Channels().size())) Unit28::curchan = 0;
    });
    return;
  }
  ignoring_failures([] {
    busy_stamp();
    stop_page();
  });
}

void TForm28::DoRefresh() {
  if (!browsing()) {
    ignoring_failures([] {
      busy_stamp();
      Application->Minimize();
      Unit28::wb->Reload();
    });
    return;
  }
  ignoring_failures([] {
    busy_stamp();
    stop_page();
    Unit28::wb->Reload();
  });
}

void TForm28::DoBackward() {
  if (!browsing()) {
    ignoring_failures([this] {
      busy_stamp();
      if (const net::IrcChannel* ch = current_channel()) DoPart(AnsiString(ch->Name));
    });
    return;
  }
  ignoring_failures([] {
    busy_stamp();
    stop_page();
    Unit28::wb->GoBack();
  });
}

void TForm28::DoForward() {
  if (!browsing()) {
    ignoring_failures([this] {
      busy_stamp();
      stop_page();
      if (!Unit28::invchan.IsEmpty()) DoJoin(Unit28::invchan);
      Edit1->Clear();
    });
    return;
  }
  ignoring_failures([] {
    busy_stamp();
    stop_page();
    Unit28::wb->GoForward();
  });
}

void TForm28::DoBookmarkList() {
  if (browsing()) ShowBookmarks();
  else ajoin("ajoin del ");
}

void TForm28::DoBookmarkAdd() {
  if (browsing()) AddBookmark();
  else ajoin("ajoin add ");
}

void TForm28::DoPics() {
  if (browsing()) return toggle_switches({&Unit28::cimages});
  const AnsiString nick(IdIRC1->Nick());
  SayAndClear("nickserv", "info " + nick + " all");
  WaitForPause(500);
  ignoring_failures([&] { IdIRC1->Raw("WHOIS " + nick.str()); });
}

void TForm28::DoFlash() {
  if (browsing()) return toggle_switches({&Unit28::cdownactivex, &Unit28::crunactivex});
  // The caret waits after the words, where the password is typed next.
  Defocus();
  Edit1->Text = "/w nickserv identify ";
  Application->ProcessMessages();
  // The text is 21 characters long, 3 + 9 + 9 with the blanks, so this number has to follow any
  // change of it.
  Edit1->SelStart = 21;
  Edit1->SelLength = 0;
}

void TForm28::DoJava() {
  if (browsing()) return toggle_switches({&Unit28::cjava});
  Unit28::cinvis = Unit28::cinvis == 0 ? 1 : 0;
  RepaintKeyboard();
  ignoring_failures([this] { IdIRC1->Raw("MODE " + IdIRC1->Nick() + (Unit28::cinvis == 1 ? " +i" : " -i")); });
}

void TForm28::DoScripts() {
  if (browsing()) return toggle_switches({&Unit28::cscript});
  Unit28::showchat = Unit28::showchat == 0 ? 1 : 0;
  if (Unit28::showchat == 1 && !SendTim->Enabled) SendTim->Enabled = true;
  RepaintKeyboard();
}

AnsiString TForm28::GetStringCodes(const AnsiString& s) {
  std::string out;
  char group[4];
  for (char ch : s.str()) {
    // Four bytes hold the percent sign, two digits and the terminating zero. Without the unsigned
    // char cast a negative byte such as E9 would widen to FFFFFFE9 and be cut to %FF; with it the
    // result is %E9.
    std::snprintf(group, sizeof group, "%%%02X", unsigned(static_cast<unsigned char>(ch)));
    out += group;
  }
  return AnsiString(out);
}
