// Keyboard and mouse-button state in the virtual-key codes the program counts (Enter 13,
// Escape 27, Space 32, arrows 37-40, letters as upper-case ASCII, digits 48-57, numpad 96-111,
// F1 112...). One table for the whole application, fed by an event filter on every window:
// auto-repeat releases are dropped, and the table is cleared when the application loses focus.
#pragma once
#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "platform/base/ansistring.h"
#include "platform/types.h"

using WORD = std::uint16_t;
using SHORT = std::int16_t;

constexpr WORD VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04,
               VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
               VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
               VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
               VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
               VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_LWIN = 0x5B,
               VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_NUMPAD1 = 0x61,
               VK_NUMPAD2 = 0x62, VK_NUMPAD3 = 0x63, VK_NUMPAD4 = 0x64, VK_NUMPAD5 = 0x65,
               VK_NUMPAD6 = 0x66, VK_NUMPAD7 = 0x67, VK_NUMPAD8 = 0x68, VK_NUMPAD9 = 0x69,
               VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D,
               VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72,
               VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78,
               VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
               VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3,
               VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB,
               VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
               VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE;

// High bit (0x8000) set while the key or mouse button is held.
SHORT GetAsyncKeyState(int vk);
// High bit while held; low bit toggled by each press (Caps Lock and the like).
SHORT GetKeyState(int vk);

// Menu shortcuts: a key code with modifier bits.
using TShortCut = WORD;
constexpr WORD scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
constexpr TShortCut ShortCut(WORD key, TShiftState shift) {
  return TShortCut(key | (shift.Contains(ssShift) ? scShift : 0) | (shift.Contains(ssCtrl) ? scCtrl : 0) |
                   (shift.Contains(ssAlt) ? scAlt : 0));
}

namespace platform {
constexpr unsigned kKeyEventDown = 0, kKeyEventUp = 2;   // keybd_event flags
// Posts a key press (flags 0) or release (kKeyEventUp) to the focused window, as if typed;
// the key table follows at once.
void keybd_event(WORD vk, unsigned flags);
// Posts a press and a release of vk to the focused window carrying text (code page 1251, empty
// for keys without a character) as the character typed, whatever the desktop's keyboard
// layout; with shift the Shift modifier goes with it. The key table is left alone.
void post_typed_key(WORD vk, const AnsiString& text, bool shift);

bool key_held(int vk);
// The longest a wait for a key release lasts: the release may have gone to another window (a
// dialog of the desktop) and never come to us.
constexpr int kKeyReleaseBoundMs = 1000;
// Waits until none of keys is held, keeping the interface alive between checks (it sleeps in the
// event loop, never spins), and at most bound_ms. On X the server's own key state decides, so a
// release that went elsewhere still counts; without one, a key still held at the bound is taken
// as up, its release lost. True when the keys were up before the bound.
bool wait_keys_released(std::initializer_list<int> keys, int bound_ms = kKeyReleaseBoundMs);
void note_mouse_button(TMouseButton b, bool down);
// For tests: whether keys typed on X are still on their way to the program's key window (held
// for a window not on the screen yet, or given again and not handled yet); see key_route.h.
bool keys_on_their_way();
// Tests hold and release keys without events.
void set_key_held_for_test(int vk, bool held);
void clear_held_keys();
// True while the key-down being handled is the keyboard's own repeat of a held key.
bool key_down_repeats();

// The keys that went down in one window and have not been released there yet. A dialog that
// acts at key-up asks it whether the released key went down in the window itself: a key pressed
// in another window (the one that opened the dialog) is released here without acting, also
// when it was held long enough to repeat here.
class KeysDownHere {
public:
  void down(WORD vk) {
    if (vk < m_down.size() && !key_down_repeats()) m_down.set(vk);
  }
  // True when vk went down here since it was last released or cleared; it is forgotten.
  bool up(WORD vk) {
    if (vk >= m_down.size() || !m_down.test(vk)) return false;
    m_down.reset(vk);
    return true;
  }
  void clear() { m_down.reset(); }

private:
  std::bitset<256> m_down;
};

// Installs the application-wide filter that feeds the table and dispatches key events to
// forms and controls (done by start_application; idempotent).
void install_key_filter();
// Called when the last input hold ends (TApplication::InputHold): on X, the keys and clicks that
// came during the hold are set aside by Qt's connection, which looks at them again only when
// another X event arrives; without one, a key typed during the work would wait for the user's
// next move. This sends the program an X event of its own so the next pump takes them.
void release_held_input();
}  // namespace platform
