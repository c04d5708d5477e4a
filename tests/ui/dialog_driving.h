// tests/ui/dialog_driving.h: driving the shared dialogs with synthetic keys and mouse: the
// windows created once per test program, key taps and releases, clicks on controls, and the
// language and held keys given back after each test.
#pragma once
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <initializer_list>

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace dialogs_test {

template <class F>
F* made(F*& ref) {
  if (!ref) Application->CreateForm(ref);
  return ref;
}
template <class F>
F* made(platform::LateForm<F>& late) {
  if (!late.made()) Application->CreateForm(late);
  return late.made();
}

// Keys go to the focused window as posted events; delivering them at once keeps the steps of a
// test in order.
inline void down(WORD vk) {
  platform::keybd_event(vk, platform::kKeyEventDown);
  QCoreApplication::sendPostedEvents();
}
inline void up(WORD vk) {
  platform::keybd_event(vk, platform::kKeyEventUp);
  QCoreApplication::sendPostedEvents();
}
inline void tap(WORD vk) {
  down(vk);
  up(vk);
}

// A mouse button event on a control at (x, y) of the control.
inline void mouse(TControl* c, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* w = c->widget();
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), type == QEvent::MouseMove ? Qt::NoButton : button,
                held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}
inline void press(TControl* c, int x = 2, int y = 2) { mouse(c, QEvent::MouseButtonPress, x, y); }
inline void release(TControl* c, int x = 2, int y = 2) { mouse(c, QEvent::MouseButtonRelease, x, y); }
inline void click(TControl* c, int x = 2, int y = 2) {
  press(c, x, y);
  release(c, x, y);
  QCoreApplication::sendPostedEvents();   // keys a clicked control typed
}

// The next modal window runs action once it is up; a window the action leaves open ends with
// result.
inline void answer(int result, std::function<void()> action) {
  platform::ModalAnswer a;
  a.result = result;
  a.action = std::move(action);
  platform::queue_modal_answer(std::move(a));
}

// Inside a modal action: lets the window become the active one, so that keys reach it.
// The offscreen platform focuses the window without making it the application's active one,
// so a control's focus (which the digit pad reads) needs the window made active as well.
inline bool active(TForm* f) {
  QWidget* top = f->widget()->window();
  QWindow* ours = top->windowHandle();
  const bool ok = support::pump_until([ours] { return QGuiApplication::focusWindow() == ours; }, 2000);
  if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
  return ok;
}

// English texts and no held keys during the test; both given back afterwards.
class Scope {
public:
  Scope() : m_lang(Lg::CurLang), m_lang2(Lg2::CurLang) {
    Lg::CurLang = Lg2::CurLang = 1;
    platform::clear_held_keys();
  }
  ~Scope() {
    platform::clear_held_keys();
    Lg::CurLang = m_lang;
    Lg2::CurLang = m_lang2;
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  // Keys held while the scope lasts, as the keyboard state reports them.
  static void hold(std::initializer_list<int> keys, bool held = true) {
    for (int k : keys) platform::set_key_held_for_test(k, held);
  }

private:
  int m_lang, m_lang2;
};

}  // namespace dialogs_test
