// The key table and the application-wide filter that feeds it and dispatches key events.
#include "platform/keyboard.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/window_rules.h"
#include "platform/forms.h"
#include "platform/key_route.h"
#include "platform/menus.h"
#include "platform/qt_bridge.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/x11_window.h"

namespace platform {
namespace {
std::array<bool, 256> g_held{};
std::array<bool, 256> g_toggled{};
bool g_repeating = false;   // the key-down being dispatched is the keyboard's auto-repeat
bool g_alt_alone = false;   // Alt went down in one of our windows and nothing else has since
WORD g_bar_key = 0;        // the key that a current title of a menu bar took at its press
std::array<std::uint8_t, 256> g_code{};   // X key code of the press that holds the key; 0 unknown
std::array<Qt::KeyboardModifiers, 256> g_chord{};   // Shift, Ctrl, Alt held when the key last went down here

// X key codes (evdev + 8) of the keys whose symbol depends on the layout: the program
// means the physical key, so Ctrl+Z stays Ctrl+Z under a Cyrillic layout.
WORD vk_of_x_keycode(quint32 code) {
  static constexpr WORD kRow1[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS};
  static constexpr WORD kRow2[] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6};
  static constexpr WORD kRow3[] = {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3};
  static constexpr WORD kRow4[] = {'Z', 'X', 'C', 'V', 'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2};
  if (code >= 10 && code <= 21) return kRow1[code - 10];
  if (code >= 24 && code <= 35) return kRow2[code - 24];
  if (code >= 38 && code <= 49) return kRow3[code - 38];
  if (code == 51) return VK_OEM_5;
  if (code >= 52 && code <= 61) return kRow4[code - 52];
  return 0;
}

WORD vk_of_keypad(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return WORD(VK_NUMPAD0 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
  }
}

WORD vk_of_qt_key(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return WORD(key);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return WORD(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return WORD(VK_F1 + (key - Qt::Key_F1));
  if ((key >= 0x410 && key <= 0x42F) || key == 0x401) return key_of_russian_letter(char32_t(key));
  if ((key >= 0x430 && key <= 0x44F) || key == 0x451) {
    return key_of_russian_letter(char32_t(key == 0x451 ? 0x401 : key - 0x20));
  }
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Minus: case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Equal: case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Period: case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash: case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
  }
}

// The reverse, for synthetic events.
int qt_key_of_vk(WORD vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
  for (int key : {Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Shift, Qt::Key_Control,
                  Qt::Key_Alt, Qt::Key_Pause, Qt::Key_CapsLock, Qt::Key_Escape, Qt::Key_Space,
                  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left,
                  Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Insert, Qt::Key_Delete,
                  Qt::Key_Minus, Qt::Key_Equal, Qt::Key_Comma, Qt::Key_Period, Qt::Key_Slash,
                  Qt::Key_QuoteLeft, Qt::Key_BracketLeft, Qt::Key_Backslash, Qt::Key_BracketRight,
                  Qt::Key_Apostrophe, Qt::Key_Semicolon}) {
    if (vk_of_qt_key(key) == vk) return key;
  }
  switch (vk) {
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_DECIMAL: return Qt::Key_Period;
    case VK_DIVIDE: return Qt::Key_Slash;
    default: return Qt::Key_unknown;
  }
}

bool is_keypad_vk(WORD vk) { return vk >= VK_NUMPAD0 && vk <= VK_DIVIDE; }

bool physical_codes_available() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("xcb") || p.startsWith(QLatin1String("wayland"));
}

class SyntheticKeyEvent : public QKeyEvent {
public:
  using QKeyEvent::QKeyEvent;
};

WORD vk_of_event(const QKeyEvent* e) {
  const int key = e->key();
  if (e->modifiers() & Qt::KeypadModifier) {
    if (WORD vk = vk_of_keypad(key)) return vk;
  }
  if (physical_codes_available() && e->nativeScanCode() != 0) {
    if (WORD vk = vk_of_x_keycode(e->nativeScanCode())) return vk;
  }
  return vk_of_qt_key(key);
}

char char_of_event(const QKeyEvent* e, WORD vk) {
  switch (vk) {
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    default: break;
  }
  if (e->text().isEmpty()) return 0;
  const AnsiString s = from_qstring(e->text());
  return s.Length() == 1 ? s[1] : 0;
}

void set_held(WORD vk, bool held, bool toggle, quint32 code = 0) {
  if (vk >= 256) return;
  if (toggle && held && !g_held[vk]) g_toggled[vk] = !g_toggled[vk];
  g_held[vk] = held;
  g_code[vk] = held && code < 256 ? std::uint8_t(code) : 0;
}

void forget_lost_releases();

// A modifier whose release went to another window (a grab, a dialog of the desktop) would read
// held for good: the window system's own modifier state on every other key says it is up.
void drop_released_modifiers(Qt::KeyboardModifiers mods, WORD vk) {
  const std::pair<WORD, Qt::KeyboardModifier> kMods[] = {
      {VK_SHIFT, Qt::ShiftModifier}, {VK_CONTROL, Qt::ControlModifier}, {VK_MENU, Qt::AltModifier}};
  for (const auto& [mvk, bit] : kMods) {
    if (vk != mvk && !(mods & bit)) g_held[mvk] = false;
  }
}

// The form whose top-level window this is, if it is one of ours.
TForm* form_of_window(QWindow* w) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->windowHandle() == w) return dynamic_cast<TForm*>(TControl::from_widget(top));
  }
  return nullptr;
}

TWinControl* focused_control(TForm* form) {
  QWidget* fw = form->widget()->window()->focusWidget();   // also while the window is not active
  TControl* c = fw ? TControl::from_widget(fw) : nullptr;
  auto* wc = dynamic_cast<TWinControl*>(c);
  if (!wc || wc->ParentForm() != form) return form;
  return wc;
}

// The button that Enter (Default, or a focused button of such a form) or Escape (Cancel)
// presses in a dialog form; null when the form has none.
TButton* dialog_button(TForm* form, TWinControl* target, bool enter) {
  TButton* found = nullptr;
  for (int i = 0; i < form->ComponentCount() && !found; ++i) {
    auto* b = dynamic_cast<TButton*>(form->Components(i));
    if (b && (enter ? b->Default.get() : b->Cancel.get()) && b->Showing() && b->Enabled) found = b;
  }
  if (found && enter) {
    auto* focused = dynamic_cast<TButton*>(target);
    if (focused && focused->Showing() && focused->Enabled) return focused;
  }
  return found;
}

// F10 or Alt alone: the menu bar opens, or with the bar hidden, what the program shows instead.
bool open_menu_bar(TForm* form) {
  TMainMenu* menu = form->Menu;
  if (!menu) return false;
  if (menu->open_bar()) return true;
  if (menu->bar_shown() || !menu->on_menu_key_without_bar) return false;
  fire(menu->on_menu_key_without_bar, form);
  return true;
}

// What the window system gives a key that the program (its shortcuts and key handlers) left
// alone, as on the desktop the program was written for: F10 the menu bar, Alt and a title's
// accelerator that menu, Shift+F10 and the Menu key the window's context pop-up.
bool menu_key_down(TForm* form, WORD key, TShiftState shift) {
  TMainMenu* menu = form->Menu;
  if (key == VK_F10 && shift == TShiftState()) return open_menu_bar(form);
  if (key != VK_MENU && shift == (TShiftState() << ssAlt)) return menu && menu->open_by_mnemonic(key);
  if ((key == VK_F10 && shift == (TShiftState() << ssShift)) || (key == VK_APPS && shift == TShiftState())) {
    if (!form->OnContextPopup) return false;
    bool handled = false;
    fire(form->OnContextPopup, form, TPoint(-1, -1), handled);
    return handled;
  }
  return false;
}

bool is_modifier_vk(WORD vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

// A key that acts at its release is a chord of the modifiers held when it went down: keys typed
// quickly, or sent all at once, let Ctrl go a moment before C, and Ctrl+C is still what was
// typed. A modifier pressed meanwhile counts too, as it always has.
void note_chord(const QKeyEvent* e, WORD vk) {
  if (vk < g_chord.size() && !is_modifier_vk(vk))
    g_chord[vk] = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// The modifiers a key event acts with; a release takes its press's chord and forgets it.
Qt::KeyboardModifiers chord_modifiers(const QKeyEvent* e, WORD vk, bool down) {
  if (down || vk >= g_chord.size()) return e->modifiers();
  return e->modifiers() | std::exchange(g_chord[vk], Qt::KeyboardModifiers());
}

// Returns true when the event is consumed.
bool dispatch_key(TForm* form, QKeyEvent* e, WORD vk, Qt::KeyboardModifiers mods) {
  if (!form) return false;
  TWinControl* target = focused_control(form);
  const bool down = e->type() == QEvent::KeyPress;
  const TShiftState shift = shift_of(mods);
  WORD key = vk;
  if (down) {
    TMainMenu* menu = form->Menu;
    if (menu && key != 0 && menu->title_key(key)) {
      g_bar_key = key;   // its release is the bar's too
      return true;
    }
    if (menu && key != 0 && menu->IsShortCut(ShortCut(key, shift))) return true;
    if (form->KeyPreview && target != form) {
      form->key_down(key, shift);
      if (key == 0) return true;
    }
    target->key_down(key, shift);
    if (key == 0) return true;
    if ((key == VK_RETURN || key == VK_ESCAPE) && shift == TShiftState()) {
      if (TButton* b = dialog_button(form, target, key == VK_RETURN)) {
        b->Click();
        return true;
      }
    }
    char ch = char_of_event(e, vk);
    if (ch != 0) {
      if (form->KeyPreview && target != form) {
        form->key_press(ch);
        if (ch == 0) return true;
      }
      target->key_press(ch);
      if (ch == 0) return true;
    }
    return menu_key_down(form, key, shift);
  } else {
    if (key != 0 && key == g_bar_key) {
      g_bar_key = 0;
      return true;
    }
    if (form->KeyPreview && target != form) {
      form->key_up(key, shift);
      if (key == 0) return true;
    }
    target->key_up(key, shift);
    if (key == 0) return true;
    if (key == VK_MENU && std::exchange(g_alt_alone, false)) return open_menu_bar(form);
  }
  return false;
}

// Qt would open a menu-bar title at Alt and its accelerator before the program saw the key:
// in our windows such keys come to the window first, so the program's own shortcuts win.
bool take_alt_keys(QObject* obj, QKeyEvent* e) {
  auto* w = qobject_cast<QWidget*>(obj);
  if (!w || !(e->modifiers() & Qt::AltModifier) || !w->window()->windowHandle()) return false;
  if (!form_of_window(w->window()->windowHandle())) return false;
  e->accept();
  return true;
}

// Input that came before drop_input_typed_before_now(): until the server's answer to the
// marker it sent arrives, all of it; after, what the server stamped earlier than the answer.
struct InputDrop {
  bool active = false;
  bool marked = false;
  std::uint32_t time = 0;   // the server's time of the marker
  int generation = 0;
};
InputDrop g_drop;

bool dropped(const QInputEvent* e) {
  if (!g_drop.active || dynamic_cast<const SyntheticKeyEvent*>(e)) return false;
  return !g_drop.marked || std::int32_t(std::uint32_t(e->timestamp()) - g_drop.time) < 0;
}

// X key codes of keys pressed before the mark (down at the drop, or their press dropped): held
// down, their auto-repeat goes on after the mark, yet it is still the key pressed before; it acts
// on nothing until the key is released.
std::array<bool, 256> g_stale{};

bool server_has_down(std::uint8_t code);   // below

bool dropped_key(const QKeyEvent* e, bool down) {
  const quint32 code = e->nativeScanCode();
  if (dynamic_cast<const SyntheticKeyEvent*>(e) || code == 0 || code >= g_stale.size()) return dropped(e);
  if (!dropped(e) && !g_stale[code]) return false;
  // A release Qt did not tell from the repeat's own (it pairs them only when both are read
  // together) ends nothing while the server still has the key down.
  g_stale[code] = down || server_has_down(std::uint8_t(code));
  return true;
}

// Jobs hold the program's own windows; a menu or a dialog of the system that a job opened
// takes its keys and clicks.
bool job_holds(QObject* window) { return form_of_window(static_cast<QWindow*>(window)) != nullptr; }

// A click into a running job's windows (their menu bars too) acts on nothing; once the program's
// end has begun, a click into any window there then.
bool click_dropped_by_job(QObject* window) { return (input_dropped_by_job(0) && job_holds(window)) || input_closed(); }

class KeyFilter : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        if (!obj->isWindowType()) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        const bool down = e->type() == QEvent::KeyPress;
        if (!down && ke->isAutoRepeat()) return true;   // X11 repeats send releases: not a release
        const WORD vk = vk_of_event(ke);
        const Qt::KeyboardModifiers mods = chord_modifiers(ke, vk, down);
        // The keys that move through an open menu are the menu's: the program's ticks that
        // poll the table (the keyboard cursor) do not see them. Releases count, for keys that
        // went down before the menu opened.
        const bool to_menu = static_cast<QWindow*>(obj)->type() == Qt::Popup;
        if (!dynamic_cast<SyntheticKeyEvent*>(ke) && !(down && to_menu)) {
          drop_released_modifiers(ke->modifiers(), vk);
          set_held(vk, down, !ke->isAutoRepeat(), ke->nativeScanCode());
        }
        // A dropped key still moves the table: it went down or up, it only acts on nothing.
        if (dropped_key(ke, down)) return true;
        // Nor does a key come into a running job, not even as a menu shortcut, nor into a window
        // that a modal window blocks.
        if (input_dropped_by_job(vk) && job_holds(obj)) return true;
        // Nor once the end has begun: the pictures may be gone (a Ctrl+Z held for a job would undo
        // on freed planes).
        if (input_closed()) return true;
        if (blocked_by_modal(static_cast<QWindow*>(obj))) return true;
        if (down && !ke->isAutoRepeat()) {
          g_alt_alone = vk == VK_MENU && !(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
          note_chord(ke, vk);
        }
        const bool outer = g_repeating;   // a handler may run a modal loop that dispatches keys
        g_repeating = down && ke->isAutoRepeat();
        const bool consumed = dispatch_key(form_of_window(static_cast<QWindow*>(obj)), ke, vk, mods);
        g_repeating = outer;
        return consumed;
      }
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        return obj->isWindowType() && (dropped(static_cast<QInputEvent*>(e)) || click_dropped_by_job(obj) ||
                                       blocked_by_modal(static_cast<QWindow*>(obj)));
      case QEvent::MouseMove:
        return obj->isWindowType() && (input_closed() || blocked_by_modal(static_cast<QWindow*>(obj)));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: {
        if (!obj->isWindowType()) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const bool down = e->type() == QEvent::MouseButtonPress;
        g_alt_alone = false;   // Alt held for a click (a fine step) is no menu key
        if (me->button() == Qt::LeftButton) g_held[VK_LBUTTON] = down;
        if (me->button() == Qt::RightButton) g_held[VK_RBUTTON] = down;
        if (me->button() == Qt::MiddleButton) g_held[VK_MBUTTON] = down;
        return dropped(me) || click_dropped_by_job(obj) || blocked_by_modal(static_cast<QWindow*>(obj));
      }
      case QEvent::WindowUnblocked:
        // Qt drops the input of a window that a modal one blocks: a release that came to it
        // meanwhile (the key that opened the dialog, let go before the dialog had the focus)
        // never reached the table.
        if (obj->isWindowType()) forget_lost_releases();
        return false;
      case QEvent::ShortcutOverride:
        if (dropped(static_cast<QKeyEvent*>(e)) || input_closed()) {
          e->accept();   // taken here, so that no shortcut acts on it
          return true;
        }
        return take_alt_keys(obj, static_cast<QKeyEvent*>(e));
      case QEvent::Timer:
        return timers_closed() && is_program_timer(obj);
      case QEvent::ApplicationDeactivate:
        g_alt_alone = false;
        clear_held_keys();
        return false;
      case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(e)->applicationState() != Qt::ApplicationActive) {
          clear_held_keys();
        }
        return false;
      default:
        return false;
    }
  }
};
}  // namespace

bool key_held(int vk) { return vk >= 0 && vk < 256 && g_held[std::size_t(vk)]; }

bool key_down_repeats() { return g_repeating; }

namespace {
// The X keysyms of the keys a wait may be for; none: only the table knows the key.
std::vector<xcb_keysym_t> keysyms_of_vk(int vk) {
  if (vk >= 'A' && vk <= 'Z') return {xcb_keysym_t(vk - 'A' + 'a')};
  if (vk >= '0' && vk <= '9') return {xcb_keysym_t(vk)};
  switch (vk) {
    case VK_RETURN: return {0xFF0D, 0xFF8D};   // Return, KP_Enter
    case VK_ESCAPE: return {0xFF1B};
    case VK_SPACE: return {0x20};
    default: return {};
  }
}

// A key of a wait, with the X key codes that carry it.
struct WaitedKey {
  int vk = 0;
  std::vector<std::uint8_t> codes;
};

std::vector<WaitedKey> waited_keys(xcb_connection_t* c, std::initializer_list<int> keys) {
  std::vector<WaitedKey> out;
  for (int vk : keys) out.push_back({vk, {}});
  if (!c) return out;
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), std::uint8_t(count)), nullptr),
      &std::free);
  if (!map || map->keysyms_per_keycode == 0) return out;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int n = xcb_get_keyboard_mapping_keysyms_length(map.get());
  for (WaitedKey& k : out) {
    for (xcb_keysym_t sym : keysyms_of_vk(k.vk)) {
      for (int i = 0; i < n; ++i) {
        if (syms[i] == sym) k.codes.push_back(std::uint8_t(first + i / map->keysyms_per_keycode));
      }
    }
  }
  return out;
}

// Which X key codes are down on the server now; null without an answer.
using Keymap = std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)>;
Keymap server_keymap(xcb_connection_t* c) {
  return Keymap(c ? xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr) : nullptr, &std::free);
}
bool code_down(const xcb_query_keymap_reply_t& keymap, std::uint8_t code) { return (keymap.keys[code / 8] >> (code % 8)) & 1; }

bool server_has_down(std::uint8_t code) {
  const Keymap keymap = server_keymap(x_connection());
  return keymap && code_down(*keymap, code);
}

// Brings the table in line with the server's keymap for the keys it knows the codes of.
void follow_server(xcb_connection_t* c, const std::vector<WaitedKey>& keys) {
  const Keymap keymap = server_keymap(c);
  if (!keymap) return;
  for (const WaitedKey& k : keys) {
    if (k.codes.empty() || k.vk >= 256) continue;
    bool down = false;
    for (std::uint8_t code : k.codes) down = down || code_down(*keymap, code);
    g_held[std::size_t(k.vk)] = down;
  }
}

// Keys the table holds by a press of a known X key code but the server has up: their release
// went where we could not see it.
void forget_lost_releases() {
  if (std::none_of(g_code.begin(), g_code.end(), [](std::uint8_t c) { return c != 0; })) return;
  const Keymap keymap = server_keymap(x_connection());
  if (!keymap) return;
  for (std::size_t vk = 0; vk < g_held.size(); ++vk) {
    if (g_code[vk] == 0 || !g_held[vk] || code_down(*keymap, g_code[vk])) continue;
    g_held[vk] = false;
    g_code[vk] = 0;
  }
}
}  // namespace

bool wait_keys_released(std::initializer_list<int> keys, int bound_ms) {
  xcb_connection_t* const c = x_connection();
  const std::vector<WaitedKey> waited = waited_keys(c, keys);
  const auto held = [&] {
    follow_server(c, waited);
    for (const WaitedKey& k : waited) {
      if (key_held(k.vk)) return true;
    }
    return false;
  };
  if (!held()) return true;
  // A release that reaches us ends the wait at once; one that went elsewhere shows in the
  // server's keymap at the next look.
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (!held()) loop.quit();
  });
  look.start(10);
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
  bound.start(std::max(0, bound_ms));
  loop.exec();
  if (!held()) return true;
  if (!c) {
    for (const WaitedKey& k : waited) {
      if (k.vk >= 0 && k.vk < 256) g_held[std::size_t(k.vk)] = false;
    }
  }
  return false;
}

void note_mouse_button(TMouseButton b, bool down) {
  g_held[b == mbLeft ? VK_LBUTTON : b == mbRight ? VK_RBUTTON : VK_MBUTTON] = down;
}

void set_key_held_for_test(int vk, bool held) { set_held(WORD(vk), held, true); }

void clear_held_keys() {
  g_held.fill(false);
  g_chord.fill(Qt::KeyboardModifiers());
  g_stale.fill(false);
  g_code.fill(0);
}

namespace {
xcb_atom_t atom_named(xcb_connection_t* c, const std::string& name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr), &std::free);
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Appending nothing leaves the property as it is, yet the server reports a change: one of our
// windows gets a property event, stamped with the server's time, which Qt's connection handles
// after the input that came before it. False when there is no window to send it to.
bool send_property_event(xcb_connection_t* c, xcb_atom_t atom) {
  xcb_window_t window = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->internalWinId()) {
      window = xcb_window_t(top->internalWinId());
      break;
    }
  }
  if (!window || atom == XCB_ATOM_NONE) return false;
  xcb_change_property(c, XCB_PROP_MODE_APPEND, window, atom, XCB_ATOM_CARDINAL, 32, 0, nullptr);
  xcb_flush(c);
  return true;
}

// Sees the marker of a drop come back and notes its time. The drop ends when the loop next
// waits: every event that came before the marker has been handled (or dropped) by then.
class DropMarkerFilter : public QAbstractNativeEventFilter {
public:
  xcb_atom_t atom = XCB_ATOM_NONE;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (!g_drop.active || g_drop.marked || type != "xcb_generic_event_t") return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
    if (p->atom != atom) return false;
    g_drop.marked = true;
    g_drop.time = p->time;
    if (QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance()) {
      const int generation = g_drop.generation;
      QObject::connect(
          dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
          [generation] {
            if (g_drop.generation == generation) g_drop.active = false;
          },
          Qt::SingleShotConnection);
    }
    return false;
  }
};
}  // namespace

void release_held_input() {
  xcb_connection_t* const c = x_connection();
  if (!c) return;
  static const xcb_atom_t wake = atom_named(c, "_MORLINTA_WAKE");
  send_property_event(c, wake);
}

void drop_input_typed_before_now() {
  xcb_connection_t* const c = x_connection();
  if (!c || !qApp) return;
  static DropMarkerFilter* marker = nullptr;
  if (!marker) {
    marker = new DropMarkerFilter;
    marker->atom = atom_named(c, "_MORLINTA_DROP");
    qApp->installNativeEventFilter(marker);
  }
  const int generation = g_drop.generation + 1;
  g_drop = {true, false, 0, generation};
  if (!send_property_event(c, marker->atom)) {
    g_drop.active = false;
    return;
  }
  // A key down now was pressed before: Qt may throw its press away (it went to a window the
  // question now blocks), but not its repeats, which would reach the question.
  if (const Keymap keymap = server_keymap(c)) {
    for (std::size_t code = 8; code < g_stale.size(); ++code)
      if (code_down(*keymap, std::uint8_t(code))) g_stale[code] = true;
  }
  // A marker that never comes back must not leave the keys dropped.
  QTimer::singleShot(3000, qApp, [generation] {
    if (g_drop.generation == generation && !g_drop.marked) g_drop.active = false;
  });
}

void install_key_filter() {
  static KeyFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new KeyFilter(qApp);
  qApp->installEventFilter(filter);
  install_key_route();
}

void keybd_event(WORD vk, unsigned flags) {
  const bool down = (flags & kKeyEventUp) == 0;
  set_held(vk, down, true);
  QWindow* target = QGuiApplication::focusWindow();
  if (!target) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isActiveWindow() && top->windowHandle()) target = top->windowHandle();
    }
  }
  if (!target) return;
  Qt::KeyboardModifiers mods;
  if (g_held[VK_SHIFT]) mods |= Qt::ShiftModifier;
  if (g_held[VK_CONTROL]) mods |= Qt::ControlModifier;
  if (g_held[VK_MENU]) mods |= Qt::AltModifier;
  if (is_keypad_vk(vk)) mods |= Qt::KeypadModifier;
  const int key = qt_key_of_vk(vk);
  QString text;
  if (vk == VK_SPACE) text = QStringLiteral(" ");
  else if (vk == VK_RETURN) text = QStringLiteral("\r");
  else if (vk == VK_ESCAPE) text = QString(QChar(27));
  else if (vk >= 'A' && vk <= 'Z') text = QString(QChar(mods & Qt::ShiftModifier ? vk : vk + 32));
  else if ((vk >= '0' && vk <= '9')) text = QString(QChar(vk));
  else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) text = QString(QChar('0' + vk - VK_NUMPAD0));
  QCoreApplication::postEvent(target, new SyntheticKeyEvent(down ? QEvent::KeyPress : QEvent::KeyRelease,
                                                             key, mods, text));
}

void post_escape_to(QWindow* window) {
  const QString text(QChar(27));
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    QCoreApplication::postEvent(window, new SyntheticKeyEvent(type, Qt::Key_Escape, Qt::NoModifier, text));
}

void post_typed_key(WORD vk, const AnsiString& text, bool shift) {
  QWindow* target = QGuiApplication::focusWindow();
  if (!target) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isActiveWindow() && top->windowHandle()) target = top->windowHandle();
    }
  }
  if (!target) return;
  const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
  const int key = qt_key_of_vk(vk);
  QString chars = to_qstring(text);
  if (vk == VK_RETURN) chars = QStringLiteral("\r");
  if (vk == VK_BACK) chars = QString(QChar(8));
  QCoreApplication::postEvent(target, new SyntheticKeyEvent(QEvent::KeyPress, key, mods, chars));
  QCoreApplication::postEvent(target, new SyntheticKeyEvent(QEvent::KeyRelease, key, mods, chars));
}
}  // namespace platform

SHORT GetAsyncKeyState(int vk) { return platform::key_held(vk) ? SHORT(0x8000) : SHORT(0); }

SHORT GetKeyState(int vk) {
  SHORT r = GetAsyncKeyState(vk);
  if (vk >= 0 && vk < 256 && platform::g_toggled[std::size_t(vk)]) r = SHORT(r | 1);
  return r;
}
