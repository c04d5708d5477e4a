// Internal to the platform layer (.cpp files only): where the keyboard focus goes on a click and
// after a modal window.
#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

class QObject;
class QEvent;

namespace platform {
// A press of the window system moves the focus only into a control that takes it by a click (an
// edit, a list, a button that takes the focus, the web view): a press on one that does not (an
// image, a panel, a shape, a label, a group box, a scroll box, the form's own area) leaves the
// focus where it was, so a key sent from its handler reaches the field that had it. Qt would
// instead hand the focus to the nearest enclosing widget that takes it, the form's client area
// at the last.
//
// For such a press: the same press as the program would send it, which Qt delivers alike but
// gives no focus for; null where Qt's own rule stands (the press goes into a control that takes
// the focus, or into a window of Qt's own: a file dialog, a pop-up menu).
std::unique_ptr<QMouseEvent> press_keeping_focus(QObject* receiver, const QEvent* e);

// When a modal window closes, the window the user came from (`before`, the active one when it
// opened) takes the keys again, with the focus in the control that had it, at once: the window
// system may say so late, or not at all.
void hand_back_activation(QWidget* before);

// The same around a dialog of Qt's own (file, colour, font): from its making to its end.
class FocusComesBack {
public:
  FocusComesBack() : m_before(QApplication::activeWindow()) {}
  ~FocusComesBack() { hand_back_activation(m_before); }
  FocusComesBack(const FocusComesBack&) = delete;
  FocusComesBack& operator=(const FocusComesBack&) = delete;

private:
  QPointer<QWidget> m_before;
};
}  // namespace platform
