// Screen metrics, the application-wide cursor, pointer position and synthetic mouse input.
#include "platform/screen.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "platform/qt_bridge.h"

// Answers screen metrics from the primary screen and turns the pointer calls into Qt calls.
// Assigning Screen->Cursor and calling ShowCursor both end in apply_override, which derives a
// single override cursor from the hide count and the chosen shape. mouse_event moves the pointer
// first, then posts move and button events to the window under it, with the set of buttons its
// earlier calls left down.
TScreen* Screen = nullptr;

namespace {
int g_show_count = 0;
bool g_overriding = false;

QRect screen_rect(bool work) {
  QScreen* s = QGuiApplication::primaryScreen();
  // Without a primary screen the rectangle is empty, so the metrics read 0.
  if (!s) return {};
  return work ? s->availableGeometry() : s->geometry();
}

// One override cursor for the whole application: hidden, or Screen->Cursor, or none.
void apply_override() {
  // Qt stacks override cursors, so the previous one is popped before another is pushed; otherwise
  // old shapes would pile up beneath.
  if (g_overriding) QGuiApplication::restoreOverrideCursor();
  g_overriding = false;
  const TCursor c = Screen ? TCursor(Screen->Cursor) : crDefault;
  // Hiding wins over a chosen shape: two ShowCursor(false) calls from 0 give -2, and it takes two
  // ShowCursor(true) calls to show the pointer again.
  if (g_show_count < 0) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
  else if (c != crDefault) QGuiApplication::setOverrideCursor(QCursor(platform::to_qcursor(c)));
  else return;
  g_overriding = true;
}
}  // namespace

TScreen::TScreen() { Cursor.on_set([] { apply_override(); }); }

int TScreen::width() const { return screen_rect(false).width(); }
int TScreen::height() const { return screen_rect(false).height(); }
int TScreen::work_left() const { return screen_rect(true).x(); }
int TScreen::work_top() const { return screen_rect(true).y(); }
int TScreen::work_width() const { return screen_rect(true).width(); }
int TScreen::work_height() const { return screen_rect(true).height(); }

bool GetCursorPos(TPoint* p) {
  const QPoint q = QCursor::pos();
  *p = TPoint(q.x(), q.y());
  return true;
}

bool SetCursorPos(int x, int y) {
  // Wayland lets no program move the pointer: the call fails there and changes nothing.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
  QCursor::setPos(x, y);
  return true;
}

int ShowCursor(bool show) {
  g_show_count += show ? 1 : -1;
  apply_override();
  return g_show_count;
}

namespace platform {
namespace {
void post_button(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
  const QPoint global = QCursor::pos();
  QWidget* target = QApplication::widgetAt(global);
  // Over no widget of this program, or before its window has a native handle, the event is
  // dropped.
  if (!target || !target->window()->windowHandle()) return;
  QWindow* window = target->window()->windowHandle();
  const QPointF local = QPointF(window->mapFromGlobal(global));
  // Sent to the window rather than the widget, so that Qt picks the receiving child as for real
  // input. The event queue owns the event and delivers it later.
  QCoreApplication::postEvent(window, new QMouseEvent(type, local, local, QPointF(global), button, held,
                                                      QGuiApplication::keyboardModifiers()));
}
}  // namespace

void mouse_event(unsigned flags, int dx, int dy) {
  // Kept between calls, so a move sent after a separate button press still counts as a drag.
  static Qt::MouseButtons held;
  if (flags & kMouseMove) {
    const QPoint now = QCursor::pos();
    QCursor::setPos((flags & kMouseAbsolute) ? QPoint(dx, dy) : now + QPoint(dx, dy));
    post_button(QEvent::MouseMove, Qt::NoButton, held);
  }
  // Each press stands before its release, so kMouseLeftDown | kMouseLeftUp in one call makes a
  // click: a press with the left button held, then a release with it gone.
  const struct { unsigned flag; Qt::MouseButton button; bool down; } steps[] = {
      {kMouseLeftDown, Qt::LeftButton, true},     {kMouseLeftUp, Qt::LeftButton, false},
      {kMouseRightDown, Qt::RightButton, true},   {kMouseRightUp, Qt::RightButton, false},
      {kMouseMiddleDown, Qt::MiddleButton, true}, {kMouseMiddleUp, Qt::MiddleButton, false},
  };
  for (const auto& s : steps) {
    if (!(flags & s.flag)) continue;
    if (s.down) held |= s.button;
    else held &= ~s.button;
    post_button(s.down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, s.button, held);
  }
}
}  // namespace platform
