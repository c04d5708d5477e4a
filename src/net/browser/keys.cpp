// The browser window's keyboard side: activation, the hotkey timer with the keyboard mouse, the
// scrolling and zoom timer, the key preview and the line's key handlers, F2.
#include <algorithm>
#include <string>

#include "net/form28.h"
#include "net/irc_client.h"
#include "platform/edits.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "platform/virtual_pointer.h"
#include "platform/net/web_view.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
// Drives the window from the keyboard, partly by polling and partly by key events. Timer3Timer
// polls for hotkeys and, in mouse mode, moves the pointer; like Timer2Timer it works only while
// frmactive is set. FormKeyDown sets the speed cspd and starts Timer2, whose ticks scroll or zoom
// the page until FormKeyUp clears the speed and stops it. The form's handlers see a key before the
// input line's do, and setting Key to 0 there takes it from the line.
bool held(int vk) { return Lg::IsPushed(vk); }

// The keyboard mouse's pointer, made on first use and shown at the window's centre.
platform::VirtualPointer& keyboard_pointer() {
  if (!Form28->pointer) {
    Form28->pointer = new platform::VirtualPointer(Form28);
    // Set only when the pointer is made, so turning the mouse mode off and on again does not
    // centre it anew.
    Form28->pointer->SetPosition(Form28->ClientWidth / 2, Form28->ClientHeight / 2);
  }
  return *Form28->pointer;
}

// One pointer step of an arrow held for curspd ticks: 1, then three pauses, then 1..16.
int pointer_step(int curspd) {
  if (curspd == 1) return 1;
  if (curspd <= 4) return 0;
  return curspd - 4;
}

void keyboard_mouse_tick() {
  platform::VirtualPointer& p = keyboard_pointer();
  if (!held(VK_LEFT) && !held(VK_RIGHT) && !held(VK_UP) && !held(VK_DOWN)) Unit28::curspd = 0;
  // ldown and rdown remember what was sent, so a key held over many ticks gives one press and one
  // release.
  if (held(VK_SPACE) && Unit28::ldown == 0) {
    p.Press(mbLeft);
    Unit28::ldown = 1;
  } else if (!held(VK_SPACE) && Unit28::ldown == 1) {
    p.Release(mbLeft);
    Unit28::ldown = 0;
  }
  if (held('Z') && Unit28::rdown == 0) {
    p.Press(mbRight);
    Unit28::rdown = 1;
  } else if (!held('Z') && Unit28::rdown == 1) {
    p.Release(mbRight);
    Unit28::rdown = 0;
  }
  struct Arrow {
    int vk, dx, dy;
  };
  for (const Arrow& a : {Arrow{VK_LEFT, -1, 0}, Arrow{VK_RIGHT, 1, 0}, Arrow{VK_UP, 0, -1}, Arrow{VK_DOWN, 0, 1}}) {
    if (!held(a.vk)) continue;
    if (Unit28::curspd < 20) ++Unit28::curspd;
    const int step = pointer_step(Unit28::curspd);
    p.MoveBy(a.dx * step, a.dy * step);
  }
}

std::string zoom_script(int percent) {
  return "document.body.style.zoom = " + std::to_string(percent / 100.0) + ";";
}
}  // namespace

void TForm28::FormActivate(TObject*) { Unit28::frmactive = true; }

void TForm28::FormDeactivate(TObject*) { Unit28::frmactive = false; }

void TForm28::Timer3Timer(TObject*) {
  // A fired hotkey is latched until its key is up, so holding F5 reloads once. The keyboard mouse
  // rests during that time as well.
  if (!Unit28::frmactive || (Unit28::wfk && held(Unit28::wfkey))) return;
  Unit28::wfk = false;
  if (held(VK_F10)) {
    Unit28::wfk = true;
    Unit28::wfkey = 121;
    Defocus();
  }
  const bool ctrl = held(VK_CONTROL);
  // The mode changes when Ctrl+M is let go, not while it is held; otherwise each tick would flip
  // it again.
  if (ctrl && held('M')) Unit28::wfr = true;
  if (Unit28::wfr && ctrl && held('M')) return;
  if (Unit28::wfr) {
    Unit28::wfr = false;
    Unit28::mousmode = !Unit28::mousmode;
    if (Unit28::mousmode) {
      Unit28::curspd = 0;
      Defocus();
      keyboard_pointer().Show();
    } else if (pointer) {
      pointer->Hide();
    }
    RepaintKeyboard();
  }
  struct Hotkey {
    bool fires;
    int code;
    void (TForm28::*routine)();
  };
  const Hotkey hotkeys[] = {
      {ctrl && held(VK_LEFT), 37, &TForm28::DoBackward},  {ctrl && held(VK_RIGHT), 39, &TForm28::DoForward},
      {held(VK_F5), 116, &TForm28::DoRefresh},            {held(VK_F4), 115, &TForm28::DoStop},
      {!ctrl && held(VK_F3), 114, &TForm28::DoBookmarkList}, {ctrl && held(VK_F3), 114, &TForm28::DoBookmarkAdd},
      {held(VK_F6), 117, &TForm28::DoPics},               {held(VK_F7), 118, &TForm28::DoFlash},
      {held(VK_F8), 119, &TForm28::DoJava},               {held(VK_F9), 120, &TForm28::DoScripts},
  };
  for (const Hotkey& k : hotkeys) {
    if (!k.fires) continue;
    // Latched before the call: a routine such as DoFlash processes messages, and a tick arriving
    // then must find the key already taken.
    Unit28::wfkey = k.code;
    Unit28::wfk = true;
    (this->*k.routine)();
  }
  if (Unit28::mousmode) keyboard_mouse_tick();
}

void TForm28::Timer2Timer(TObject*) {
  if (!Unit28::frmactive || !Unit28::wb) return;
  if (held(VK_SHIFT) || Unit28::cshift != 0) {
    // A speed of 40 gives 60 percent and -40 gives 300. A speed of 100 gives 0, which the next
    // line turns into 100.
    Unit28::curzoom = Unit28::cspd >= 0 ? 100 - Unit28::cspd : 100 - 5 * Unit28::cspd;
    if (Unit28::curzoom == 0) Unit28::curzoom = 100;
    try {
      Unit28::wb->ExecScript(zoom_script(Unit28::curzoom));
    } catch (...) {
    }
    return;
  }
  if (Unit28::cspd == 0) return;
  const long long c = Unit28::cspd;
  // The cube keeps the sign and makes small speeds fine: 40 gives 12, 80 gives 102, while 100
  // jumps to 5000. Below 18 the integer division gives 0 and the page stays put.
  const long long d = (c == 100 || c == -100) ? c * c * c / 200 : c * c * c / 5000;
  const std::string by = held(VK_MENU) ? std::to_string(-d) + ", 0" : "0, " + std::to_string(d);
  try {
    Unit28::wb->ExecScript("window.scrollBy(" + by + ");");
  } catch (...) {
  }
}

// Keys reach this preview while the focus is in the line; keys typed into the page are the
// page's own.
void TForm28::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (Unit28::wb && Unit28::wb->Focused()) return;
  if (Shift.Contains(ssShift)) RepaintKeyboard();
  if (Shift.Contains(ssAlt)) {
    Unit28::altrep = 1;
    RepaintKeyboard();
  }
  // Cleared before the arrow test below, so in mouse mode the arrows move the pointer and do not
  // scroll.
  if (Unit28::mousmode) Key = 0;
  if (Edit1->Focused() && (Key == VK_UP || Key == VK_DOWN)) {
    const int speed = Shift.Contains(ssCtrl) ? (Shift.Contains(ssShift) ? 100 : 80) : 40;
    Unit28::cspd = Key == VK_UP ? -speed : speed;
    Timer2->Enabled = true;
    RepaintKeyboard();
  }
}

// The release side of the keys above; Enter and the chat's style keys come with the input
// line's commands.
void TForm28::FormKeyUp(TObject*, WORD& Key, TShiftState Shift) {
  if (!Visible) return;
  Unit28::altrep = 0;
  if (Unit28::mousmode) {
    if (!held(VK_LEFT) && !held(VK_RIGHT) && !held(VK_UP) && !held(VK_DOWN)) Unit28::curspd = 0;
    Key = 0;
    return;
  }
  if ((Key == VK_UP || Key == VK_DOWN) && Edit1->Focused()) {
    Unit28::cspd = 0;
    Timer2->Enabled = false;
  }
  ChatKeyUp(Key, Shift);
  RepaintKeyboard();
}

void TForm28::Edit1KeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (Shift.Contains(ssCtrl) && Key == 'A') Edit1->SelectAll();
  // The form's preview has already used the arrow for scrolling; cleared here, it does not move
  // the caret too.
  if (Key == VK_UP || Key == VK_DOWN) Key = 0;
}

// "/2 " makes the second channel current as soon as the blank is released, without Enter.
void TForm28::Edit1KeyUp(TObject*, WORD&, TShiftState) {
  if (Unit28::mainmode != 1) return;
  const std::string line = Edit1->Text.get().str();
  if (line.size() <= 2 || line.front() != '/' || line.back() != ' ') return;
  // Takes the part between slash and blank: "/12 " gives 12, while a command such as "/join "
  // fails the digit test and is left alone.
  const std::string digits = line.substr(1, line.size() - 2);
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) return;
  Edit1->Clear();
  long long n = 0;
  for (const char c : digits) {
    n = n * 10 + (c - '0');
    // Stopping here also keeps n from overflowing on a long run of digits.
    if (n > 2147483647) break;   // no such channel, whatever follows
  }
  if (n >= 1 && n <= (long long)IdIRC1->Channels().size()) {
    Unit28::curchan = int(n - 1);
    RepaintKeyboard();
  } else {
    AnsiString text;
    Lg::TVX(11, text);
    ChatLog(AnsiString(digits) + text, -1);
  }
}

void TForm28::Edit1KeyPress(TObject*, char& Key) {
  // Keeps Space and Z, the pointer's buttons, from being typed into the line.
  if (Unit28::mousmode) Key = 0;
}

void TForm28::maximiz1Click(TObject*) {
  if (BorderStyle != bsSizeable) return;
  WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized;
}
