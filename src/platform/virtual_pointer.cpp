// The program's own pointer: an overlay that draws an arrow and sends mouse events to the
// widget under its tip.
#include "platform/virtual_pointer.h"

#include <QApplication>

#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace platform {
class PointerOverlay : public QWidget {
public:
  explicit PointerOverlay(QWidget* host) : QWidget(host) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(kSize, kSize);
    hide();
  }
  QPoint tip;
  Qt::MouseButtons held;

  void place() {
    QWidget* host = parentWidget();
    // For a host 200 wide the tip stays within 0..199. The inner max keeps the upper bound at 0
    // for a host without width, as clamp needs bounds in order.
    tip.setX(std::clamp(tip.x(), 0, std::max(0, host->width() - 1)));
    tip.setY(std::clamp(tip.y(), 0, std::max(0, host->height() - 1)));
    move(tip);
    // A sibling widget created or raised since the last move would otherwise cover the arrow.
    raise();
  }

  // The deepest widget of the host under the tip (the overlay is transparent to this).
  QWidget* target() const {
    QWidget* w = parentWidget()->childAt(tip);
    return w ? w : parentWidget();
  }

  // The event carries held as it is now, so callers update it first: as in Qt's own events, a
  // press includes its button and a release no longer does.
  void send(QEvent::Type type, Qt::MouseButton button) {
    QWidget* w = target();
    const QPoint local = w->mapFrom(parentWidget(), tip);
    const QPoint global = parentWidget()->mapToGlobal(tip);
    QMouseEvent e(type, QPointF(local), QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The first point, the arrow's tip, is the overlay's top left corner, which place() moves to
    // tip; the rest fits in kSize.
    const QPoint arrow[] = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow, 7);
  }

private:
  static constexpr int kSize = 20;
};

namespace {
Qt::MouseButton qt_button(TMouseButton b) {
  return b == mbLeft ? Qt::LeftButton : b == mbRight ? Qt::RightButton : Qt::MiddleButton;
}
}  // namespace

// The overlay is a child of the client widget, which gives its coordinates and deletes it.
VirtualPointer::VirtualPointer(TWinControl* host) : m_overlay(new PointerOverlay(host->client_widget())) {}

VirtualPointer::~VirtualPointer() = default;   // the overlay goes with its host widget

void VirtualPointer::Show() {
  m_overlay->place();
  m_overlay->show();
}

void VirtualPointer::Hide() { m_overlay->hide(); }

bool VirtualPointer::Visible() const { return m_overlay->isVisible(); }

TPoint VirtualPointer::Position() const { return TPoint(m_overlay->tip.x(), m_overlay->tip.y()); }

// Only moves the arrow; unlike MoveBy it sends no mouse event to the widget beneath.
void VirtualPointer::SetPosition(int x, int y) {
  m_overlay->tip = QPoint(x, y);
  m_overlay->place();
}

void VirtualPointer::MoveBy(int dx, int dy) {
  m_overlay->tip += QPoint(dx, dy);
  // Must come before send, so that the event goes to the position after clamping.
  m_overlay->place();
  m_overlay->send(QEvent::MouseMove, Qt::NoButton);
}

void VirtualPointer::Press(TMouseButton button) {
  m_overlay->held |= qt_button(button);
  m_overlay->send(QEvent::MouseButtonPress, qt_button(button));
}

void VirtualPointer::Release(TMouseButton button) {
  m_overlay->held &= ~qt_button(button);
  m_overlay->send(QEvent::MouseButtonRelease, qt_button(button));
}
}  // namespace platform
