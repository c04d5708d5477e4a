// Internal to the files of forms_parts/: the window around a form's client area, and what the
// topics of the forms (stacking, frames, the modal run, the jobs' hold, the end) share.
#pragma once
#include <QCloseEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/key_route.h"
#include "platform/qt_bridge.h"

namespace platform {
inline bool app_terminated() { return Application && Application->Terminated(); }

// Event loops running now on the interface thread.
inline int loop_level() { return QThread::currentThread()->loopLevel(); }

// modal_run.cpp: the forms in a modal run, innermost last.
std::vector<TForm*>& modal_forms();

// stacking.cpp: the on-screen top-level widget of a native window; windows that stay on top.
QWidget* widget_of(const QWindow* w);
void watch_windows_on_top();

// input_hold.cpp: asks each running job that can stop to stop.
void stop_jobs();
// input_hold.cpp: the exit waits for running jobs to end (platform::after_jobs).
bool exit_awaits_jobs();
// input_hold.cpp: a modal window shown now is a question work asks part-way (an InputHold or the
// hold of a progress report lives), which takes only what is typed once it shows.
bool question_drops_keys_typed_before();

// program_end.cpp: an end asked from outside waits for windows to be answered.
bool ending_from_outside();
void close_main_form_on_signals();

// test_reports.cpp: what end-to-end runs read of the program.
void report_to_test_file(const char* variable, bool at_once);
void note_exposed(QObject* receiver);
void write_captions();
void add_captions(TComponent* owner, std::string& text);

// The top-level window around a form's client area.
class FormWindow : public QWidget, public HostBase {
public:
  explicit FormWindow(TForm* form) : m_form(form) { control = form; }
  // The window it belongs to, as last told to the window manager: a native window made anew (an
  // OpenGL view's first show does that) comes without it.
  QPointer<QWidget> owner;

protected:
  bool event(QEvent* e) override {
    const bool r = QWidget::event(e);
    if (control && e->type() == QEvent::WinIdChange) {
      watch_native_window();
      m_form->host_window_remade();
    }
    return r;
  }
  // The native window can also be made anew under the same window object.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!control || watched != windowHandle() || e->type() != QEvent::PlatformSurface) return false;
    const auto kind = static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType();
    if (kind == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) keys_wait_for(this);
    if (kind == QPlatformSurfaceEvent::SurfaceCreated) m_form->host_window_remade();
    return false;
  }
  void watch_native_window() {
    QWindow* w = windowHandle();
    if (!w || w == m_watched) return;
    m_watched = w;
    w->installEventFilter(this);
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();   // the form decides (close query, modal result)
    if (control) m_form->host_close_request();
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (control && e->type() == QEvent::ActivationChange) m_form->host_activated(isActiveWindow());
    if (control && e->type() == QEvent::WindowStateChange && isMinimized()) m_form->host_minimised();
  }
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    if (!control) return;
    m_form->host_moved(pos().x(), pos().y());
    m_form->host_geometry_changed(true);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (control) m_form->host_geometry_changed(false);
  }
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    if (control) m_form->host_geometry_changed(false);
  }
  void wheelEvent(QWheelEvent* e) override {
    if (!control || !m_form->OnMouseWheel) return QWidget::wheelEvent(e);
    bool handled = false;
    const QPoint p = e->position().toPoint();
    fire(m_form->OnMouseWheel, m_form, shift_of(e->modifiers(), e->buttons()), e->angleDelta().y(),
         TPoint(p.x(), p.y()), handled);
    e->accept();
  }

private:
  TForm* m_form;
  QWindow* m_watched = nullptr;
};
}  // namespace platform
