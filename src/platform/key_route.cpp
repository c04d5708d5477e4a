// Where a typed key goes on X: to the program's key window, one key at a time (see key_route.h).
#include "platform/key_route.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <deque>
#include <memory>

#include "platform/forms.h"
#include "platform/qt_bridge.h"
#include "platform/x11_window.h"

namespace platform {
namespace {
// How long the program's request for a window may wait for the window system before an
// activation of another window counts as the user's choice; how long keys wait for the key
// window to be ready before they go where they were typed; how often they look meanwhile.
constexpr int kAskedBoundMs = 1500;
constexpr int kReadyBoundMs = 4000;
constexpr int kRetryMs = 10;
// A key given again that the server never hands back (its window went meanwhile) holds no key
// after it for longer than this.
constexpr int kLostMs = 1000;
// A key the window manager took (its keyboard grab on one of our windows ended: Alt+F4, say)
// may bring a request of its own (a close) only after keys typed next have come to us: those
// wait for it this long at most.
constexpr int kManagerKeyMs = 400;

xcb_connection_t* g_x = nullptr;

// ---- The program's key window
struct KeyWindow {
  QPointer<QWidget> window;
  bool asked = false;    // the program's choice, which the window system has not met yet
  bool coming = false;   // not on the screen yet, or away for a moment: the keys wait for it
  QElapsedTimer asked_at;
};
KeyWindow g_key;

// ---- The keys on their way
std::deque<xcb_key_press_event_t> g_queue;   // taken aside, oldest first
bool g_in_flight = false;                     // a key given to Qt and not handled yet
int g_coming_back = 0;                        // keys given again through the server, not back yet
xcb_window_t g_qt_focus = XCB_WINDOW_NONE;    // where Qt gives a key: its X focus window, as it follows it
QElapsedTimer g_waiting;                      // since the first key in the queue began to wait
QTimer* g_retry = nullptr;
QTimer* g_lost = nullptr;
bool g_manager_key = false;   // the window manager took a key and its request may still come
QElapsedTimer g_manager_key_at;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

QWidget* top_widget_of(const QWindow* w) {
  if (!w) return nullptr;
  while (w->parent()) w = w->parent();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == w) return top;
  return nullptr;
}

QWidget* top_of_native(xcb_window_t id) {
  if (id == XCB_WINDOW_NONE) return nullptr;
  for (QWindow* w : QGuiApplication::allWindows())
    if (w->handle() && xcb_window_t(w->winId()) == id) return top_widget_of(w);
  return nullptr;
}

xcb_window_t native_of(const QWidget* w) {
  const QWindow* native = w ? w->windowHandle() : nullptr;
  return native && native->handle() ? xcb_window_t(native->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}

bool is_popup(const QWidget* w) {
  const QWindow* native = w->windowHandle();
  return native && (native->type() == Qt::Popup || native->type() == Qt::ToolTip);
}

bool blocked(const QWidget* w) { return blocked_by_modal(w->windowHandle()); }

bool viewable(xcb_window_t w) {
  Reply<xcb_get_window_attributes_reply_t> r(
      xcb_get_window_attributes_reply(g_x, xcb_get_window_attributes(g_x, w), nullptr), &std::free);
  return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A window that can take keys now: on the screen and blocked by no modal window.
bool ready(const QWidget* w) {
  if (!w || !w->isVisible() || blocked(w)) return false;
  const xcb_window_t native = native_of(w);
  return native != XCB_WINDOW_NONE && viewable(native);
}

bool asked_still() {
  if (g_key.asked && g_key.asked_at.elapsed() > kAskedBoundMs) g_key.asked = false;
  return g_key.asked;
}

// The key window, unless it has gone (hidden and not coming back).
QWidget* key_window() {
  QWidget* w = g_key.window;
  return w && (w->isVisible() || g_key.coming) ? w : nullptr;
}

// The X focus is ours to move: on one of our windows, or on none (a focused window of ours just
// went and the server let the focus fall back). Another program's window keeps it.
bool focus_is_ours(xcb_window_t& focus) {
  Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(g_x, xcb_get_input_focus(g_x), nullptr), &std::free);
  if (!r) return false;
  focus = r->focus;
  if (focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) return true;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(g_x)); it.rem; xcb_screen_next(&it))
    if (it.data->root == focus) return true;
  return top_of_native(focus) != nullptr;
}

void focus_window(xcb_window_t w) {
  xcb_window_t focus = XCB_WINDOW_NONE;
  if (focus_is_ours(focus) && focus != w) xcb_set_input_focus(g_x, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
}

void give_next();

// Once the key given to Qt has been handled (the events of this round are delivered first),
// the next one is looked at.
void key_given() {
  g_in_flight = true;
  QTimer::singleShot(0, qApp, [] {
    g_in_flight = false;
    give_next();
  });
}

void retry_later() {
  if (!g_retry) {
    g_retry = new QTimer(qApp);
    g_retry->setInterval(kRetryMs);
    QObject::connect(g_retry, &QTimer::timeout, [] { give_next(); });
  }
  if (!g_retry->isActive()) g_retry->start();
}

// Where Qt would give the key: the window it follows the X focus to, else the window the server
// gave it to.
QWidget* qt_target(const xcb_key_press_event_t& e) {
  return top_of_native(g_qt_focus != XCB_WINDOW_NONE ? g_qt_focus : e.event);
}

// The window the oldest waiting key goes to now; null while it must wait.
QWidget* destination(const xcb_key_press_event_t& e) {
  QWidget* key = key_window();
  // A menu or a completion list takes every key wherever it is sent: it goes on as typed.
  if (QApplication::activePopupWidget()) {
    QWidget* typed = top_of_native(e.event);
    if (typed && typed->isVisible() && viewable(native_of(typed))) return typed;
  }
  if (key && ready(key)) return key;
  if (key && g_waiting.elapsed() < kReadyBoundMs) return nullptr;
  // No key window, or it never came: where the key was typed, else the window in front.
  QWidget* typed = top_of_native(e.event);
  if (ready(typed)) return typed;
  QWidget* front = QApplication::activeWindow();
  return ready(front) ? front : nullptr;
}

// The oldest waiting key goes to its window through the server, behind a move of the X focus
// there: Qt gives it to that window as it comes back.
void give_next() {
  if (g_in_flight || g_queue.empty()) {
    if (g_retry && g_queue.empty()) g_retry->stop();
    return;
  }
  if (g_manager_key && g_manager_key_at.elapsed() < kManagerKeyMs) return retry_later();
  g_manager_key = false;
  const xcb_key_press_event_t first = g_queue.front();
  QWidget* to = destination(first);
  if (!to) {
    if (key_window() && g_waiting.elapsed() < kReadyBoundMs) return retry_later();
    g_queue.pop_front();   // nowhere to go: the window it was typed into went too
    g_waiting.restart();
    return give_next();
  }
  if (g_retry) g_retry->stop();
  // A held key's repeat is a release and a press of the same moment: they go together, so that
  // Qt, which looks for the press behind the release, tells the repeat from a real release.
  std::size_t count = 1;
  if ((first.response_type & 0x7f) == XCB_KEY_RELEASE && g_queue.size() > 1) {
    const xcb_key_press_event_t& next = g_queue[1];
    if ((next.response_type & 0x7f) == XCB_KEY_PRESS && next.detail == first.detail && next.time == first.time)
      count = 2;
  }
  g_waiting.restart();
  const xcb_window_t native = native_of(to);
  // Nothing typed meanwhile comes between the move of the focus and the keys.
  xcb_grab_server(g_x);
  if (!QApplication::activePopupWidget()) focus_window(native);   // a menu keeps the focus it took
  for (std::size_t i = 0; i < count; ++i) {
    xcb_key_press_event_t e = g_queue.front();
    g_queue.pop_front();
    e.response_type &= 0x7f;
    e.event = native;
    e.child = XCB_WINDOW_NONE;
    xcb_send_event(g_x, 0, native, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    ++g_coming_back;
  }
  xcb_ungrab_server(g_x);
  xcb_flush(g_x);
  g_in_flight = true;
  if (!g_lost) {
    g_lost = new QTimer(qApp);
    g_lost->setSingleShot(true);
    QObject::connect(g_lost, &QTimer::timeout, [] {
      g_coming_back = 0;
      g_in_flight = false;
      give_next();
    });
  }
  g_lost->start(kLostMs);
}

// A key from the server: true when it is taken aside.
bool take_key(const xcb_key_press_event_t& e) {
  if ((e.response_type & 0x80) && g_coming_back > 0) {
    --g_coming_back;   // one of ours, back: Qt gives it to the window it was sent to
    if (g_lost) g_lost->stop();
    key_given();
    return false;
  }
  if (g_in_flight || !g_queue.empty() || g_manager_key) {
    if (g_queue.empty()) g_waiting.restart();
    g_queue.push_back(e);
    if (!g_in_flight) give_next();
    return true;
  }
  // Nothing before it: it goes on as typed when Qt gives it to the key window (or no key window
  // has a say: a menu holds the keyboard, or none was chosen).
  QWidget* key = key_window();
  if (!key || QApplication::activePopupWidget() || (qt_target(e) == key && ready(key))) {
    key_given();
    return false;
  }
  g_waiting.restart();
  g_queue.push_back(e);
  give_next();
  return true;
}

void focus_in(const xcb_focus_in_event_t& e) {
  if (e.detail == XCB_NOTIFY_DETAIL_POINTER) return;
  QWidget* w = top_of_native(e.event);
  // Another program's grab of the keyboard ended on our window: the window manager took a key.
  if (w && e.mode == XCB_NOTIFY_MODE_UNGRAB && !QApplication::activePopupWidget()) {
    g_manager_key = true;
    g_manager_key_at.restart();
  }
  // Qt hands the focus of a blocked window on to the modal window and keeps none meanwhile.
  if (w && !blocked(w)) g_qt_focus = e.event;
  if (!w || is_popup(w) || e.mode == XCB_NOTIFY_MODE_GRAB || e.mode == XCB_NOTIFY_MODE_UNGRAB) return;
  if (w == g_key.window) {
    g_key.asked = false;
    g_key.coming = false;
    return;
  }
  // On its way to the window the program asked for, or handed on to a modal window.
  if (asked_still() || g_key.coming || blocked(w)) return;
  g_key.window = w;
}

void focus_out(const xcb_focus_out_event_t& e) {
  if (e.detail != XCB_NOTIFY_DETAIL_POINTER && e.event == g_qt_focus) g_qt_focus = XCB_WINDOW_NONE;
}

// A click chooses the window that takes the keys, as the window manager focuses it.
void pressed(const xcb_button_press_event_t& e) {
  QWidget* w = top_of_native(e.event);
  if (!w || is_popup(w) || blocked(w)) return;
  g_key.window = w;
  g_key.asked = false;
  g_key.coming = false;
}

class KeyRoute : public QObject, public QAbstractNativeEventFilter {
public:
  using QObject::QObject;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    switch (ev->response_type & 0x7f) {
      case XCB_KEY_PRESS:
      case XCB_KEY_RELEASE:
        return take_key(*reinterpret_cast<const xcb_key_press_event_t*>(ev));
      case XCB_FOCUS_IN:
        focus_in(*reinterpret_cast<const xcb_focus_in_event_t*>(ev));
        return false;
      case XCB_FOCUS_OUT:
        focus_out(*reinterpret_cast<const xcb_focus_out_event_t*>(ev));
        return false;
      case XCB_BUTTON_PRESS:
        pressed(*reinterpret_cast<const xcb_button_press_event_t*>(ev));
        return false;
      default:
        return false;
    }
  }
  // A dialog of Qt's own that shows modally takes the keys, as a modal form does.
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::Show || !obj->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(obj);
    if (w->isWindow() && w->isModal() && !dynamic_cast<HostBase*>(w)) keys_to(w);
    return false;
  }
};
}  // namespace

void keys_to(QWidget* window, const QWidget* leaving) {
  if (!g_x || !window) return;
  window = window->window();
  if (is_popup(window)) return;
  g_key.window = window;
  g_key.coming = !window->isVisible() || native_of(window) == XCB_WINDOW_NONE;
  g_key.asked = true;
  g_key.asked_at.restart();
  // A window on the screen takes the X focus at once, so that what is typed next reaches it even
  // before the window manager says so.
  const xcb_window_t native = native_of(window);
  if (!g_key.coming && (leaving || !blocked(window)) && viewable(native)) {
    focus_window(native);
    xcb_flush(g_x);
  }
  give_next();
}

void keys_wait_for(QWidget* window) {
  if (!g_x || !window) return;
  window = window->window();
  g_key.window = window;
  g_key.coming = true;
  g_key.asked = true;
  g_key.asked_at.restart();
  const xcb_window_t mine = native_of(window);
  xcb_window_t focus = XCB_WINDOW_NONE;
  if (mine == XCB_WINDOW_NONE || !focus_is_ours(focus) || focus != mine) return;
  // The X focus waits in the window it belongs to, or the main window: what reaches it there
  // waits for this window.
  QWidget* keeper = nullptr;
  if (const QWindow* owner = window->windowHandle()->transientParent()) keeper = top_widget_of(owner);
  const TForm* main = Application ? Application->MainForm() : nullptr;
  if (!keeper && main && main->widget()) keeper = main->widget()->window();
  const xcb_window_t to = native_of(keeper);
  if (!keeper || keeper == window || to == XCB_WINDOW_NONE || !viewable(to)) return;
  xcb_set_input_focus(g_x, XCB_INPUT_FOCUS_PARENT, to, XCB_CURRENT_TIME);
  xcb_flush(g_x);
}

// The keys waiting go on once the close has opened what it opens (its question asks for them).
void close_requested() { g_manager_key = false; }

bool keys_on_their_way() { return !g_queue.empty() || g_coming_back > 0; }

void install_key_route() {
  static KeyRoute* route = nullptr;
  if (route || !qApp || !(g_x = x_connection())) return;
  route = new KeyRoute(qApp);
  qApp->installNativeEventFilter(route);
  qApp->installEventFilter(route);
}
}  // namespace platform
