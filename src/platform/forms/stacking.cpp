// Window ownership and stacking: a window belongs to the window it was opened from, and a window
// that waits for the user is never under a window of the program that stays on top.
#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <vector>

#include "platform/forms/form_window.h"
#include "platform/x11_window.h"

namespace {
// ---- Modal windows above the windows that stay on top
// A window that waits for the user (a modal run, a question, a file dialog) is never under a
// window of the program that stays on top (the download window, the browser): there it could
// only be answered blind. Window managers keep a window above the one it belongs to, whatever
// their focus rules, so such a window belongs to the window on top unless its owner already
// leads to one.
std::vector<QPointer<QWidget>>& on_top_order() {   // the windows that stay on top, last shown or activated last
  static std::vector<QPointer<QWidget>> order;
  return order;
}

bool stays_on_top(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
bool on_screen(const QWidget* w) { return w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen); }
using platform::modal_forms;
using platform::widget_of;

// Whether the window, or a window it belongs to, stays on top.
bool leads_on_top(const QWindow* w) {
  for (; w; w = w->transientParent()) {
    const QWidget* top = widget_of(w);
    if (top && on_screen(top) && stays_on_top(top)) return true;
  }
  return false;
}

// Makes the waiting window belong to the window on top last shown or activated, if its own
// owner leads to none; true when it did.
bool own_by_window_on_top(QWidget* waiting) {
  QWindow* mine = waiting->windowHandle();
  if (!mine || stays_on_top(waiting) || leads_on_top(mine->transientParent())) return false;
  auto& order = on_top_order();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    QWidget* top = *it;
    if (!top || top == waiting || !on_screen(top) || !top->windowHandle()) continue;
    QWindow* owner = top->windowHandle();
    bool cycle = false;   // never owned by a window it owns
    for (QWindow* w = owner; w && !cycle; w = w->transientParent()) cycle = w == mine;
    if (cycle) continue;
    mine->setTransientParent(owner);
    return true;
  }
  return false;
}

// The shown modal windows, outermost first: the forms' runs, then Qt's own dialogs.
std::vector<QWidget*> shown_modal_windows() {
  std::vector<QWidget*> out;
  for (TForm* f : modal_forms()) {
    QWidget* w = f->widget()->window();
    if (on_screen(w)) out.push_back(w);
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isModal() && on_screen(w) && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
  }
  return out;
}

// How long a window that stays on top, shown while windows wait, may take to be mapped before
// they are raised anyway.
constexpr int kOnTopMappedBoundMs = 4000;

class TopLayerWatch : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* e) override {
    if ((e->type() != QEvent::Show && e->type() != QEvent::WindowActivate) || !obj->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(obj);
    if (!w->isWindow()) return false;
    if (stays_on_top(w)) {
      auto& order = on_top_order();
      std::erase_if(order, [w](const QPointer<QWidget>& p) { return !p || p == w; });
      order.emplace_back(w);
    }
    if (e->type() != QEvent::Show) return false;
    if (w->isModal()) {
      own_by_window_on_top(w);   // sent before the window is mapped: the owner goes with it
    } else if (stays_on_top(w) && !shown_modal_windows().empty()) {
      // Shown while windows wait: once it is mapped, they belong to it and come above it.
      // Mended: they were raised at the next turn of the loop, before the window manager had
      // mapped it, and under load it was then stacked over them (its activation, which Qt asks
      // for once it is mapped, comes after that raise).
      platform::when_viewable(w, kOnTopMappedBoundMs, [](bool) {
        for (QWidget* waiting : shown_modal_windows()) {
          if (own_by_window_on_top(waiting)) platform::tell_owner(waiting);
          waiting->raise();
        }
      });
    }
    return false;
  }
};

}  // namespace

QWidget* platform::widget_of(const QWindow* w) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == w) return top;
  return nullptr;
}

void platform::watch_windows_on_top() {
  static TopLayerWatch* watch = nullptr;
  if (watch || !qApp) return;
  watch = new TopLayerWatch(qApp);
  qApp->installEventFilter(watch);
}

// A window the user opens from another belongs to the active window, else to the main window,
// whichever is shown on a screen; to none when neither is.
void platform::own_by_opener(QWidget* window) {
  const auto shown = [window](QWidget* w) { return w && w != window && on_screen(w); };
  QWidget* opener = QApplication::activeWindow();
  if (!shown(opener)) {
    const TForm* main = Application ? Application->MainForm() : nullptr;
    opener = main && main->widget() ? main->widget()->window() : nullptr;
    if (!shown(opener)) opener = nullptr;
  }
  window->winId();   // the native window the owner is set on
  QWindow* mine = window->windowHandle();
  if (!mine) return;
  QWindow* owner = opener ? opener->windowHandle() : nullptr;
  for (QWindow* w = owner; w; w = w->transientParent()) {
    if (w == mine) {   // never owned by a window it owns
      owner = nullptr;
      break;
    }
  }
  mine->setTransientParent(owner);
}

// A dialog, and any window shown modally, belongs to the window the user opened it from (the
// active one, else the main window): the window manager keeps it in front of that one and gives
// it no entry of its own.
bool TForm::owned() const { return is_dialog() || m_modal; }

void TForm::own_by_opener() {
  if (!owned()) return;
  platform::own_by_opener(m_window);
  note_owner();
}

void TForm::note_owner() {
  const QWindow* native = m_window->windowHandle();
  if (QWidget* owner = native && native->transientParent() ? widget_of(native->transientParent()) : nullptr)
    static_cast<platform::FormWindow*>(m_window)->owner = owner;
}

// Qt tells the window manager the owner of a dialog only: a normal window shown modally is told
// here after each time it is mapped. Shown later without a modal run it is told nothing (Qt
// removes the owner at each show); its transient parent stays, since changing that while a
// modal run goes on changes which windows the run blocks.
void TForm::tell_window_owner() {
  if (!owned()) return;
  note_owner();
  platform::tell_owner(m_window);
}

// Mended: a modal window whose native window was made anew while it showed (the 3D editor's
// view) lost its owner and its modal state with its old native window: a window of its own to the
// window manager, which could put the main window over it. It gets its owner back here, and is
// shown anew so that the window manager reads both.
bool TForm::owner_restored() {
  QWindow* mine = m_window->windowHandle();
  QWidget* owner = static_cast<platform::FormWindow*>(m_window)->owner;
  if (!mine || mine->transientParent() || !owner || owner == m_window || !owner->windowHandle()) return false;
  for (QWindow* w = owner->windowHandle(); w; w = w->transientParent())
    if (w == mine) return false;   // never owned by a window it owns
  mine->setTransientParent(owner->windowHandle());
  return true;
}
