// Where the keyboard focus goes: on a click, and back after a modal window.
#include "platform/focus_rule.h"

#include "platform/forms.h"
#include "platform/key_route.h"
#include "platform/qt_bridge.h"

namespace platform {
namespace {
// Qt's own test of a widget that a click focuses: its policy and that of its focus proxy.
bool takes_click_focus(const QWidget* w) {
  if (!w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus)) return false;
  const QWidget* proxy = w;
  while (proxy->focusProxy()) proxy = proxy->focusProxy();
  return (proxy->focusPolicy() & Qt::ClickFocus) != 0;
}
}  // namespace

std::unique_ptr<QMouseEvent> press_keeping_focus(QObject* receiver, const QEvent* e) {
  if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return nullptr;
  if (!e->spontaneous() || !receiver->isWidgetType()) return nullptr;
  const auto* press = static_cast<const QMouseEvent*>(e);
  // Qt's walk from the pressed widget outwards, as far as the widget of the control pressed: a
  // widget on the way that takes the focus takes it as Qt gives it. Past that control Qt would go
  // on to the controls around it, which the press does not concern.
  QPoint at = press->position().toPoint();
  for (QWidget* w = static_cast<QWidget*>(receiver); w; w = w->parentWidget()) {
    const auto* host = dynamic_cast<const HostBase*>(w);
    const TControl* control = host ? host->control : nullptr;
    // A form's client area holds the focus for the form's keys, never by a click on it.
    const bool form_area = dynamic_cast<const TForm*>(control) != nullptr;
    if (!form_area && w->rect().contains(at) && takes_click_focus(w)) return nullptr;
    if (w->hasFocus()) return nullptr;   // Qt stops there too: the focus stays
    if (control) break;
    if (w->isWindow()) return nullptr;   // no control of ours: one of Qt's own windows
    at += w->pos();
  }
  auto same = std::make_unique<QMouseEvent>(press->type(), press->position(), press->scenePosition(),
                                            press->globalPosition(), press->button(), press->buttons(),
                                            press->modifiers(), press->source(), press->pointingDevice());
  same->setTimestamp(press->timestamp());
  return same;
}

// The window system does not always say which window has the keys after a modal one: a window
// it never mapped (the start-up window, kept off the screens) leaves the application with no
// active window although the main window holds the X focus, and a dialog of Qt's leaves none
// until the window manager's word comes, if one runs. Keys typed or sent meanwhile reach a window
// that believes it is inactive, or nothing.
void hand_back_activation(QWidget* before) {
  QWidget* active = QApplication::activeWindow();
  if (active && active->isVisible()) return keys_to(active);
  QWidget* next = before && before->isVisible() ? before : nullptr;
  const TForm* main = Application ? Application->MainForm() : nullptr;
  if (!next && main && main->widget()) next = main->widget()->window();
  // Made active, the window gives the focus back to the control of its own that had it.
  if (!next || !next->isVisible()) return;
  keys_to(next);
  QApplication::setActiveWindow(next);
}
}  // namespace platform
