// The command routines of the panel buttons and the hotkeys, browser column. In chat mode they
// belong to the chat connection and do nothing until it is there.
#include <cstdio>

#include "net/form28.h"
#include "platform/edits.h"
#include "platform/sysutils.h"
#include "platform/web_view.h"

namespace {
bool browsing() { return Unit28::mainmode == 0; }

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
}  // namespace

void TForm28::DoStop() {
  if (!browsing()) return;
  ignoring_failures([] {
    busy_stamp();
    stop_page();
  });
}

void TForm28::DoRefresh() {
  if (!browsing()) return;
  ignoring_failures([] {
    busy_stamp();
    stop_page();
    Unit28::wb->Reload();
  });
}

void TForm28::DoBackward() {
  if (!browsing()) return;
  ignoring_failures([] {
    busy_stamp();
    stop_page();
    Unit28::wb->GoBack();
  });
}

void TForm28::DoForward() {
  if (!browsing()) return;
  ignoring_failures([] {
    busy_stamp();
    stop_page();
    Unit28::wb->GoForward();
  });
}

void TForm28::DoBookmarkList() {
  if (browsing()) ShowBookmarks();
}

void TForm28::DoBookmarkAdd() {
  if (browsing()) AddBookmark();
}

void TForm28::DoPics() {
  if (browsing()) toggle_switches({&Unit28::cimages});
}

void TForm28::DoFlash() {
  if (browsing()) toggle_switches({&Unit28::cdownactivex, &Unit28::crunactivex});
}

void TForm28::DoJava() {
  if (browsing()) toggle_switches({&Unit28::cjava});
}

void TForm28::DoScripts() {
  if (browsing()) toggle_switches({&Unit28::cscript});
}

AnsiString TForm28::GetStringCodes(const AnsiString& s) {
  std::string out;
  char group[4];
  for (char ch : s.str()) {
    std::snprintf(group, sizeof group, "%%%02X", unsigned(static_cast<unsigned char>(ch)));
    out += group;
  }
  return AnsiString(out);
}
