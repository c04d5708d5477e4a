// The X server's connection and the window manager's withdrawal of a hidden window.
#include "platform/x11_window.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace platform {
// Talks to the X server and the window manager over the xcb connection Qt already holds, for what
// concerns top-level windows. The functions that take a widget first get that connection, null
// unless Qt runs on xcb with an application object, and then need a native window that has a
// platform handle; lacking either, they do nothing, return empty, or report true at once. State is
// read by blocking round trips, while changes are sent and flushed. Two native event filters look
// at X events before Qt handles them and consume none.
xcb_connection_t* x_connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

namespace {
// xcb hands out replies as malloc'ed memory the caller must free. A failed request gives null, for
// which the deleter is not run, so callers test the pointer before reading.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t wm_state_atom(xcb_connection_t* c) {
  static xcb_atom_t atom = XCB_ATOM_NONE;
  if (atom != XCB_ATOM_NONE) return atom;
  // The 1 asks only for an atom that already exists, and 8 is the length of the name. A miss is
  // not cached, so the next call asks again and notices a window manager started since.
  Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, 8, "WM_STATE"), nullptr), &std::free);
  if (r) atom = r->atom;   // none yet: no window manager has ever set it
  return atom;
}

// Unlike wm_state_atom this creates a missing atom, so XCB_ATOM_NONE means the request failed, not
// that the window manager lacks the feature.
xcb_atom_t atom_named(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr), &std::free);
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// ICCCM: state 0 is Withdrawn; no property at all says the same.
bool managed(xcb_connection_t* c, xcb_window_t w, xcb_atom_t state) {
  // The length 1 counts 32-bit units, hence the test for 4 bytes. A window the server no longer
  // knows gives a null reply and counts as not managed, which ends the wait in await_withdrawal.
  Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, xcb_get_property(c, 0, w, state, state, 0, 1), nullptr),
                                    &std::free);
  if (!r || r->type == XCB_ATOM_NONE || xcb_get_property_value_length(r.get()) < 4) return false;
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(r.get())) != 0;
}
}  // namespace

namespace {
class FrameExtentsWatch : public QAbstractNativeEventFilter {
public:
  FrameExtentsWatch(xcb_atom_t atom, void (*changed)(unsigned long)) : m_atom(atom), m_changed(changed) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; masking it lets both kinds match.
    if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
    // Runs before Qt has handled this event, so Qt's own margins are still the old ones here;
    // frame_extents asks the server instead.
    if (p->atom == m_atom) m_changed(p->window);
    return false;   // Qt reads the new frame itself
  }

private:
  xcb_atom_t m_atom;
  void (*m_changed)(unsigned long);
};
}  // namespace

void watch_frame_extents(void (*changed)(unsigned long window)) {
  // Set only once the filter is installed, so a call made off X or whose atom request fails can be
  // repeated. After that, a later call with another callback is ignored.
  static bool watching = false;
  xcb_connection_t* const c = x_connection();
  if (watching || !c) return;
  const char name[] = "_NET_FRAME_EXTENTS";
  Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
  if (!r) return;
  watching = true;
  QCoreApplication::instance()->installNativeEventFilter(new FrameExtentsWatch(r->atom, changed));
}

namespace {
bool viewable(xcb_connection_t* c, xcb_window_t w) {
  Reply<xcb_get_window_attributes_reply_t> r(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr),
                                             &std::free);
  return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Watches one window until it is viewable or the bound passes; deletes itself after telling.
class ViewableWatch : public QObject, public QAbstractNativeEventFilter {
public:
  ViewableWatch(QWidget* window, xcb_connection_t* c, xcb_window_t w, int bound_ms, std::function<void(bool)> done)
      : QObject(window), m_c(c), m_w(w), m_done(std::move(done)) {
    // Installed before the first check below, so a window mapped in between is still noticed
    // through its event.
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_bound.setSingleShot(true);
    // The server is asked once more at the bound, so a window that became viewable without a
    // matching event still reports true.
    QObject::connect(&m_bound, &QTimer::timeout, this, [this] { finish(viewable(m_c, m_w)); });
    m_bound.start(bound_ms);
    // Already viewable: told once the events now queued are handled, as after a wait.
    if (viewable(m_c, m_w)) QTimer::singleShot(0, this, [this] { finish(true); });
  }
  ~ViewableWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (m_finished || type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const int kind = e->response_type & 0x7f;
    xcb_window_t about = XCB_WINDOW_NONE;
    if (kind == XCB_MAP_NOTIFY) about = reinterpret_cast<const xcb_map_notify_event_t*>(e)->window;
    else if (kind == XCB_EXPOSE) about = reinterpret_cast<const xcb_expose_event_t*>(e)->window;
    else if (kind == XCB_VISIBILITY_NOTIFY) about = reinterpret_cast<const xcb_visibility_notify_event_t*>(e)->window;
    // Deferred so that done does not run inside Qt's event dispatch. Several events may each queue
    // a call; finish lets only the first through, and destroying this object cancels the rest.
    if (about == m_w && viewable(m_c, m_w)) QTimer::singleShot(0, this, [this] { finish(true); });
    return false;
  }

private:
  void finish(bool seen) {
    if (m_finished) return;
    m_finished = true;
    m_bound.stop();
    // Moved to a local because done may delete the window and, with it, this child object; no
    // member may be touched after the call.
    const std::function<void(bool)> done = std::move(m_done);
    deleteLater();
    done(seen);
  }
  xcb_connection_t* m_c;
  xcb_window_t m_w;
  std::function<void(bool)> m_done;
  QTimer m_bound;
  bool m_finished = false;
};
}  // namespace

QObject* when_viewable(QWidget* window, int bound_ms, std::function<void(bool viewable)> done) {
  xcb_connection_t* const c = x_connection();
  const QWindow* native = window && window->isWindow() ? window->windowHandle() : nullptr;
  if (!c || !native || !native->handle()) {
    // Here done runs before the function returns, so the caller must not count on having the
    // returned pointer inside it.
    done(true);
    return nullptr;
  }
  return new ViewableWatch(window, c, xcb_window_t(native->winId()), bound_ms, std::move(done));
}

void tell_owner(QWidget* window) {
  xcb_connection_t* const c = x_connection();
  const QWindow* native = window && window->isWindow() ? window->windowHandle() : nullptr;
  if (!c || !native || !native->handle()) return;
  const QWindow* owner = native->transientParent();
  // The owner needs a platform window already, since winId would otherwise create one.
  if (!owner || !owner->handle()) return;
  const auto w = xcb_window_t(native->winId());
  const auto o = xcb_window_t(owner->winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &o);
  // xcb buffers requests, and no reply is awaited here that would push this one out.
  xcb_flush(c);
}

std::optional<FrameMargins> frame_extents(QWidget* window) {
  xcb_connection_t* const c = x_connection();
  const QWindow* native = window && window->isWindow() ? window->windowHandle() : nullptr;
  if (!c || !native || !native->handle()) return std::nullopt;
  const xcb_atom_t extents = atom_named(c, "_NET_FRAME_EXTENTS");
  if (extents == XCB_ATOM_NONE) return std::nullopt;
  Reply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(native->winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
                             nullptr),
      &std::free);
  // Four 32-bit values make 16 bytes; a shorter or missing property means no frame has been told.
  if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 16) return std::nullopt;
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));   // left, right, top, bottom
  // The middle values change places: 4, 6, 24, 8 from the property becomes {4, 24, 6, 8}, that is
  // left, top, right, bottom.
  return FrameMargins{int(v[0]), int(v[2]), int(v[1]), int(v[3])};
}

bool window_manager_running() {
  xcb_connection_t* const c = x_connection();
  if (!c) return false;
  const xcb_atom_t check = atom_named(c, "_NET_SUPPORTING_WM_CHECK");
  if (check == XCB_ATOM_NONE) return false;
  // The iterator starts at the first screen, so its root window is the one asked.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  Reply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr), &std::free);
  return r && r->format == 32 && xcb_get_property_value_length(r.get()) >= 4;
}

void tell_modal_state(QWidget* window) {
  xcb_connection_t* const c = x_connection();
  const QWindow* native = window && window->isWindow() ? window->windowHandle() : nullptr;
  if (!c || !native || !native->handle() || native->modality() == Qt::NonModal) return;
  const xcb_atom_t state = atom_named(c, "_NET_WM_STATE"), modal = atom_named(c, "_NET_WM_STATE_MODAL");
  if (state == XCB_ATOM_NONE || modal == XCB_ATOM_NONE) return;
  // EWMH: a mapped window's state changes by a message to the root, which the manager answers.
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = xcb_window_t(native->winId());
  e.type = state;
  e.data.data32[0] = 1;       // add
  e.data.data32[1] = modal;
  e.data.data32[3] = 1;       // asked by an application
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Sent to the root with the substructure masks, which is how it reaches the window manager, the
  // client that selects redirection there.
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  xcb_flush(c);
}

void await_withdrawal(QWidget* window, int bound_ms) {
  xcb_connection_t* const c = x_connection();
  // The native window outlives the widget's own id while its flags change: asked of the window.
  const QWindow* native = window && window->isWindow() ? window->windowHandle() : nullptr;
  if (!c || !native || !native->handle()) return;
  const xcb_atom_t state = wm_state_atom(c);
  // Without the atom no window has ever carried the state, so there is nothing to wait for.
  if (state == XCB_ATOM_NONE) return;
  const auto w = xcb_window_t(native->winId());
  QElapsedTimer waited;
  // Blocks the calling thread and handles no Qt events meanwhile. Each round costs a server round
  // trip and 2 ms of sleep, so a bound of 500 allows about 250 rounds at most; when it runs out
  // the window may still be managed.
  waited.start();
  while (managed(c, w, state) && waited.elapsed() < bound_ms) QThread::msleep(2);
}
}  // namespace platform
