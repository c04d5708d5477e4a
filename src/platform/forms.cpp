// Forms (top-level windows with modal loops) and the application object.
#include "platform/forms.h"
#include "platform/icon.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QFile>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QMenuBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/base/window_rules.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/com_controls.h"
#include "platform/focus_rule.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/qt_bridge.h"
#include "platform/screen.h"
#include "platform/x11_window.h"

TApplication* Application = nullptr;

namespace {
bool app_terminated() { return Application && Application->Terminated(); }

// The forms in a modal run, innermost last.
std::vector<TForm*>& modal_forms() {
  static std::vector<TForm*> forms;
  return forms;
}

// ---- The windows a modal window blocks
// Qt drops the input of the windows that its front modal window blocks (all but that window, what
// belongs to it and pop-ups), yet only once that window is shown: a form's modal run begins
// before, with its OnShow, which may pump messages.
bool is_popup(const QWindow* w) { return w->type() == Qt::Popup || w->type() == Qt::ToolTip; }

bool of_window(const QWindow* front, const QWindow* w) { return front && (front == w || front->isAncestorOf(w)); }

bool is_run_window(const QWindow* w) {
  return std::any_of(modal_forms().begin(), modal_forms().end(),
                     [w](const TForm* f) { return f->widget()->window()->windowHandle() == w; });
}
}  // namespace

// Mended: a click or key that came to a window while a modal run over it was beginning (the run's
// window not shown yet, its OnShow pumping messages) ran there: an opener clicked twice opened its
// window again, which was already in its run, and the crash window came.
bool platform::blocked_by_modal(const QWindow* window) {
  if (!window || is_popup(window)) return false;
  // Qt's front modal window when it is a dialog of Qt's own: in front of the forms' runs.
  QWindow* dialog = QGuiApplication::modalWindow();
  if (dialog && is_run_window(dialog)) dialog = nullptr;
  if (of_window(dialog, window)) return false;
  const TForm* run = modal_forms().empty() ? nullptr : modal_forms().back();
  if (!run) return dialog != nullptr;
  // The innermost run is in front of the input from its start, before its window shows (unless
  // a dialog of Qt's has come since it showed).
  const QWidget* run_window = run->widget()->window();
  if (dialog && run_window->isVisible()) return true;
  return !of_window(run_window->windowHandle(), window);
}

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

QWidget* widget_of(const QWindow* w) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == w) return top;
  return nullptr;
}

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
      QTimer::singleShot(0, qApp, [] {
        for (QWidget* waiting : shown_modal_windows()) {
          if (own_by_window_on_top(waiting)) platform::tell_owner(waiting);
          waiting->raise();
        }
      });
    }
    return false;
  }
};

void watch_windows_on_top() {
  static TopLayerWatch* watch = nullptr;
  if (watch || !qApp) return;
  watch = new TopLayerWatch(qApp);
  qApp->installEventFilter(watch);
}
}  // namespace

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

namespace platform {
void close_main_form_on_signals();
namespace {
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
    if (control && watched == windowHandle() && e->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
      m_form->host_window_remade();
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

// Writes the main form's caption (UTF-8) to the file the environment variable names, if any: at
// once, or once the events now queued are handled. Written aside and renamed, so that a watcher
// never reads it half-written.
void report_to_test_file(const char* variable, bool at_once) {
  const QByteArray name = qgetenv(variable);
  if (name.isEmpty()) return;
  const auto write = [name] {
    QSaveFile f(QString::fromLocal8Bit(name));
    if (f.open(QIODevice::WriteOnly)) {
      const TForm* main = Application ? Application->MainForm() : nullptr;
      f.write(main ? main->Caption->ToUtf8().c_str() : "");
      f.commit();
    }
  };
  if (at_once) write();
  else QTimer::singleShot(0, write);
}

// For start-up measures: the first time the main form's window is exposed, it is painted once
// the expose is handled, and on screen once the window system has done what that asked.
void note_exposed(QObject* receiver) {
  static bool painted = false;
  if (painted || !Application || !Application->MainForm()) return;
  const QWidget* client = Application->MainForm()->widget();
  if (!client || receiver != client->window()->windowHandle()) return;
  painted = true;
  if (qEnvironmentVariableIsEmpty("MORLINTA_TEST_PAINTED")) return;
  QGuiApplication::sync();
  report_to_test_file("MORLINTA_TEST_PAINTED", true);
}

class TrappingApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* e) override {
    try {
      if (auto same = platform::press_keeping_focus(receiver, e)) {   // see focus_rule.h
        const bool r = QApplication::notify(receiver, same.get());
        e->setAccepted(same->isAccepted());
        return r;
      }
      if (e->type() != QEvent::Expose) return QApplication::notify(receiver, e);
      const bool r = QApplication::notify(receiver, e);
      note_exposed(receiver);
      return r;
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
      return false;
    }
  }
};
}  // namespace

namespace {
int g_signal_pipe[2] = {-1, -1};
constexpr char kEndByte = 1, kCaptionsByte = 2;
void on_signal(int sig) {
  const char byte = sig == SIGUSR1 ? kCaptionsByte : kEndByte;
  [[maybe_unused]] const auto n = ::write(g_signal_pipe[1], &byte, 1);
}

// The caption of a control that shows one, if it is shown.
bool shown_caption(TComponent* c, AnsiString& out) {
  auto* control = dynamic_cast<TControl*>(c);
  if (!control || !control->Showing()) return false;
  if (auto* p = dynamic_cast<TPanel*>(c)) out = p->Caption;
  else if (auto* l = dynamic_cast<TLabel*>(c)) out = l->Caption;
  else if (auto* g = dynamic_cast<TGroupBox*>(c)) out = g->Caption;
  else if (auto* b = dynamic_cast<TButton*>(c)) out = b->Caption;
  else if (auto* k = dynamic_cast<TCheckBox*>(c)) out = k->Caption;
  else if (auto* t = dynamic_cast<TTabSheet*>(c)) out = t->Caption;
  else return false;
  return true;
}

void add_captions(TComponent* owner, std::string& text) {
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* c = owner->Components(i);
    AnsiString caption;
    if (shown_caption(c, caption) && !caption.IsEmpty()) {
      std::string line = caption.ToUtf8();
      std::replace(line.begin(), line.end(), '\n', ' ');
      std::replace(line.begin(), line.end(), '\r', ' ');
      text += "\t" + line + "\n";
    }
    add_captions(c, text);
  }
}

// For end-to-end runs, which read what the user reads: with MORLINTA_TEST_CAPTIONS naming a
// file, SIGUSR1 writes there every shown window's caption ("window" and a tab before it) and
// under it the captions of its shown controls (a tab before each), UTF-8.
void write_captions() {
  const QByteArray name = qgetenv("MORLINTA_TEST_CAPTIONS");
  if (name.isEmpty()) return;
  std::string text;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* form = dynamic_cast<TForm*>(TControl::from_widget(top));
    if (!form || !top->isVisible()) continue;
    text += "window\t" + form->Caption->ToUtf8() + "\n";
    add_captions(form, text);
  }
  QSaveFile f(QString::fromLocal8Bit(name));
  if (f.open(QIODevice::WriteOnly)) {
    f.write(text.data(), qint64(text.size()));
    f.commit();
  }
}
}  // namespace

// A signal only writes a byte; the event loop reads it and closes the main form, so the
// program ends through its normal close path.
void close_main_form_on_signals() {
  if (g_signal_pipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signal_pipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char byte = kEndByte;
    [[maybe_unused]] const auto n = ::read(g_signal_pipe[0], &byte, 1);
    if (byte == kCaptionsByte) return write_captions();
    end_from_outside();
  });
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
  if (!qEnvironmentVariableIsEmpty("MORLINTA_TEST_CAPTIONS")) ::sigaction(SIGUSR1, &sa, nullptr);
}

TApplication* start_application(int argc, char** argv) {
  static int kept_argc = 0;   // Qt holds a reference to it for the application's lifetime
  kept_argc = argc;
  // Menus stay in their windows, whose layouts count their height: a desktop's global menu
  // would take them out. Not asking for one also makes the first menu bar several times quicker
  // to create.
  if (!qApp) QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  if (!qApp) {
    start_reading_font_configuration();
    new TrappingApplication(kept_argc, argv);
    wait_for_font_configuration();
  }
  // Before any control is made: a label measured before the stand-ins for the program's font
  // names exist would keep the size of another font than the one it is drawn in.
  install_font_substitutions();
  if (!Application) new TApplication();
  if (!Screen) Screen = new TScreen();
  return Application;
}
}  // namespace platform

// ---- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), Icon(new TIcon()) {
  auto* window = new platform::FormWindow(this);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* client = new platform::Host<QWidget>(window);
  client->setFocusPolicy(Qt::StrongFocus);
  client->setAutoFillBackground(false);
  layout->addWidget(client);
  m_window = window;
  Visible.set_quietly(false);
  Width.set_quietly(320);
  Height.set_quietly(240);
  Caption.on_set([this] { apply_caption(); });
  ModalResult.on_set([this] { end_modal_if_done(); });
  BorderStyle.on_set([this] { apply_flags(); });
  BorderIcons.on_set([this] { apply_flags(); });
  FormStyle.on_set([this] { apply_flags(); });
  ClientWidth.on_set([this] { Width = ClientWidth + frame_width(); });
  ClientHeight.on_set([this] { Height = ClientHeight + frame_height(); });
  Menu.on_set([this] { apply_menu(); });
  Icon->OnChange = [this] { apply_icon(); };
  WindowState.on_set([this] {
    if (!m_window->isVisible()) return;
    if (WindowState == wsMaximized) m_window->showMaximized();
    else if (WindowState == wsMinimized) m_window->showMinimized();
    else m_window->showNormal();
  });
  ActiveControl.on_set([this] {
    if (TWinControl* c = ActiveControl) c->SetFocus();
  });
  attach(client);
  apply_flags();
}

TForm::~TForm() {
  if (Application) Application->form_destroyed(this);
  DestroyComponents();
  if (auto* h = dynamic_cast<platform::HostBase*>(m_window)) h->control = nullptr;
  if (auto* h = dynamic_cast<platform::HostBase*>(m_widget)) h->control = nullptr;
  m_widget = nullptr;   // owned by the window
  delete m_window;
  delete m_surface;
  delete Icon;
}

QWidget* TForm::client_widget() const { return m_widget; }

namespace {
// The frames the window manager gives, learned from the windows it has framed, by the look of
// their border (a sizeable frame has handles to drag, a fixed one not; a tool window's title bar
// is lower). Width and Height count the frame, so a window is centred, fitted and given back its
// place by its real outer size.
enum FrameKind { kSizeableFrame, kFixedFrame, kToolFrame, kFrameKinds };
std::optional<platform::FrameMargins> g_frames[kFrameKinds];
}  // namespace

int TForm::frame_kind() const {
  switch (BorderStyle.get()) {
    case bsToolWindow: case bsSizeToolWin: return kToolFrame;
    case bsSizeable: return kSizeableFrame;
    default: return kFixedFrame;
  }
}

// The frame the window manager gives a window of its border on this desktop, once one was seen:
// the frame its kind was last seen with, else another kind's (their sides and title bars are
// alike); none for a borderless window.
std::optional<platform::FrameMargins> TForm::known_frame() const {
  if (BorderStyle == bsNone) return platform::FrameMargins{};
  const int kind = frame_kind();
  if (g_frames[kind]) return g_frames[kind];
  for (const auto& seen : g_frames)
    if (seen && kind != kToolFrame) return seen;
  return std::nullopt;
}

// The frame Width and Height count: the known one, else a common one until a window is framed.
platform::FrameMargins TForm::expected_frame() const {
  if (const auto f = known_frame()) return *f;
  return {8, frame_kind() == kToolFrame ? 23 : 31, 8, 8};
}

int TForm::frame_width() const {
  const platform::FrameMargins f = expected_frame();
  return f.left + f.right;
}
int TForm::frame_height() const {
  const platform::FrameMargins f = expected_frame();
  return f.top + f.bottom;
}

// Learns the frame the window manager has put round the shown window (as it tells it: what Qt
// supposes without one, offscreen say, is no frame of a desktop). Every window whose frame is
// counted anew keeps its client area.
void TForm::learn_frame() {
  if (BorderStyle == bsNone || !m_window->isVisible() || m_window->testAttribute(Qt::WA_DontShowOnScreen) ||
      m_window->isMaximized() || m_window->isMinimized() || m_window->isFullScreen())
    return;
  const auto told = platform::frame_extents(m_window);
  if (!told || *told == platform::FrameMargins{}) return;   // not framed yet, or no window manager
  const platform::FrameMargins f = *told;
  auto& known = g_frames[frame_kind()];
  if (known == f) return;
  known = f;
  std::vector<TForm*> forms = Application ? Application->forms() : std::vector<TForm*>{};
  if (std::find(forms.begin(), forms.end(), this) == forms.end()) forms.push_back(this);
  for (TForm* form : forms) {
    if (form->BorderStyle == bsNone || form->m_syncing) continue;
    form->Width.set_quietly(form->ClientWidth + form->frame_width());
    form->Height.set_quietly(form->ClientHeight + form->frame_height());
    if (form->m_window->isVisible() && !form->m_window->testAttribute(Qt::WA_DontShowOnScreen))
      form->host_moved(0, 0);   // its corner, counted from where its client area lies
  }
  // A window centred by a guessed frame (the first one shown, the message box that every later
  // box reuses) is centred again by the frame it has.
  for (TForm* form : forms)
    if (form->m_placed_by_guess && form->known_frame()) form->place_by_position();
}

void TForm::apply_caption() { m_window->setWindowTitle(platform::to_qstring(Caption)); }

bool TForm::is_dialog() const {
  const TBorderIcons icons = BorderIcons;
  return BorderStyle == bsDialog ||
         (BorderStyle == bsSingle && !icons.Contains(biMinimize) && !icons.Contains(biMaximize));
}

void TForm::apply_flags() {
  const bool was_visible = m_window->isVisible();
  // A shown window keeps its place and outer size and its client area takes what the frame
  // leaves (the layouts of the main window rely on it); a hidden one that keeps a frame keeps its
  // client area, its frame being the window manager's to give.
  if (!was_visible && m_framed_style && BorderStyle != bsNone) {
    Width.set_quietly(ClientWidth + frame_width());
    Height.set_quietly(ClientHeight + frame_height());
  }
  m_framed_style = BorderStyle != bsNone;
  const TBorderIcons icons = BorderIcons;
  Qt::WindowFlags f = Qt::Window;
  if (BorderStyle == bsNone) f |= Qt::FramelessWindowHint;
  else if (BorderStyle == bsToolWindow || BorderStyle == bsSizeToolWin) f = Qt::Tool;
  else if (is_dialog()) f = Qt::Dialog;
  if (BorderStyle != bsNone) {
    // The title bar's buttons as the icons say; without the system menu there are none, and a
    // dialog or tool window has no minimise or maximise.
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.Contains(biSystemMenu)) {
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if ((f & Qt::WindowType_Mask) == Qt::Window) {
        if (icons.Contains(biMinimize)) f |= Qt::WindowMinimizeButtonHint;
        if (icons.Contains(biMaximize)) f |= Qt::WindowMaximizeButtonHint;
      }
    }
  }
  if (FormStyle == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
  const bool was_active = was_visible && m_window->isActiveWindow();
  m_window->setWindowFlags(f);   // hides the window
  apply_bounds();
  if (!was_visible) return;
  platform::await_withdrawal(m_window);
  m_window->show();
  tell_window_owner();
  // Mended: the window the user was in lost its activation with the hide, and got it back from no
  // one although it had the keyboard again: after a layout of F4 the main window's own keys (the
  // keyboard cursor, the menu-bar key) did nothing.
  if (was_active) {
    m_window->raise();
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window);
  }
}

void TForm::apply_bounds() {
  if (!m_window || m_syncing) return;
  m_syncing = true;
  const int cw = std::max(0, Width - frame_width());
  const int ch = std::max(0, Height - frame_height());
  ClientWidth.set_quietly(cw);
  ClientHeight.set_quietly(ch);
  const int menu_h = (m_window->layout() && m_window->layout()->menuBar() && !m_window->layout()->menuBar()->isHidden())
                         ? m_window->layout()->menuBar()->sizeHint().height() : 0;
  const bool sizeable = BorderStyle == bsSizeable || BorderStyle == bsSizeToolWin;
  if (sizeable) {
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    m_window->setFixedSize(cw, ch + menu_h);
  }
  if (const auto f = known_frame()) {
    // Placed by its client area, the frame being known: a window made anew by a change of its
    // border, whose frame the window manager tells only later, lands where it was asked to.
    m_window->setGeometry(Left + f->left, Top + f->top, cw, ch + menu_h);
  } else {
    m_window->move(Left, Top);
    m_window->resize(cw, ch + menu_h);
  }
  if (m_window->isVisible()) m_asked = {cw, ch + menu_h};
  m_widget->setGeometry(0, menu_h, cw, ch);   // the layout does the same once shown
  m_syncing = false;
  follow_screens();
  Realign();
  fit_work_area();
}

void TForm::follow_screens() {
  const bool off = wholly_off_screen();
  if (!m_window->isVisible() || m_window->testAttribute(Qt::WA_DontShowOnScreen) == off) return;
  // Qt takes the attribute at a show: the window is shown again, mapped or not. Unseen, it
  // stays inactive: the window shown next (the browser) is no child of an unmapped one.
  m_window->hide();
  m_window->setAttribute(Qt::WA_DontShowOnScreen, off);
  m_window->setAttribute(Qt::WA_ShowWithoutActivating, off);
  m_window->show();
  tell_window_owner();
  if (off && QApplication::activeWindow() == m_window) QApplication::setActiveWindow(nullptr);
  if (!off) {
    m_window->raise();
    m_window->activateWindow();
  }
}

void platform::keep_in_work_area(TForm* form) {
  form->m_keep_in_work_area = true;
  form->fit_work_area();
}

// A window framed anew (mapped again, its border changed) may learn its frame after it has been
// placed: its frame is learned then, and a window kept in the work area is placed again.
void TForm::watch_frames() {
  platform::watch_frame_extents([](unsigned long window) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const QWindow* native = w->windowHandle();
      if (!native || !native->handle() || native->winId() != window) continue;
      if (auto* f = dynamic_cast<TForm*>(TControl::from_widget(w))) f->host_geometry_changed(false);
    }
  });
}

void TForm::host_geometry_changed(bool moved_only) {
  if (m_asked && m_asked->w == m_window->width() && m_asked->h == m_window->height()) m_asked.reset();
  // After the event: the window system may still be framing the window, and Qt reads a new frame
  // once the event that tells it is handled.
  if (!moved_only || frame_margins() != m_frame_seen)
    QTimer::singleShot(0, m_window, [this] { learn_frame(); });
  if (!m_keep_in_work_area || m_fitting || m_syncing) return;
  // A move is the user's unless the window system has framed the window anew meanwhile.
  if (moved_only && frame_margins() == m_frame_seen) return;
  // After the event: the window system may still be framing the window.
  QTimer::singleShot(0, m_window, [this] { fit_work_area(); });
}

platform::FrameMargins TForm::frame_margins() const {
  if (BorderStyle == bsNone) return {};   // Qt may still tell the frame it had before
  if (const auto told = platform::frame_extents(m_window)) return *told;
  const QRect inner = m_window->geometry(), outer = m_window->frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void TForm::fit_work_area() {
  if (!m_keep_in_work_area || m_fitting || !m_window->isVisible() || m_window->isMaximized() ||
      m_window->isMinimized() || m_window->isFullScreen() || m_window->testAttribute(Qt::WA_DontShowOnScreen))
    return;
  // A window manager frames a window after it shows: placed by a frame not yet told, it would
  // be moved by what the frame takes. Fitted once the frame is told (watch_frames).
  if (BorderStyle != bsNone && !platform::frame_extents(m_window) && platform::window_manager_running()) return;
  learn_frame();   // placed again by the frame it has now
  // The size asked last until the window system tells it: what it tells meanwhile may answer an
  // earlier request, and fitting that would ask for the old size again.
  QRect inner = m_window->geometry();
  if (m_asked) inner.setSize(QSize(m_asked->w, m_asked->h));
  QScreen* screen = QGuiApplication::screenAt(inner.center());
  if (!screen) screen = m_window->screen();
  if (!screen) return;
  const QRect a = screen->availableGeometry();
  const platform::FrameMargins frame = frame_margins();
  m_frame_seen = frame;
  const platform::Box was{inner.x(), inner.y(), inner.width(), inner.height()};
  const platform::Box fit = platform::fit_in_area(was, frame, platform::Box{a.x(), a.y(), a.width(), a.height()});
  if (fit == was) return;
  m_fitting = true;
  const int menu_h = inner.height() - m_widget->height();   // the menu bar's share
  const bool sized = fit.w != was.w || fit.h != was.h;
  Left.set_quietly(fit.x - frame.left);
  Top.set_quietly(fit.y - frame.top);
  Width.set_quietly(fit.w + frame_width());
  Height.set_quietly(fit.h - menu_h + frame_height());
  apply_bounds();
  m_fitting = false;
  if (sized) platform::fire(OnResize, this);
}

namespace {
std::function<void(TForm*)> g_made_on_first_use;
}  // namespace

void platform::set_made_on_first_use(std::function<void(TForm*)> hook) { g_made_on_first_use = std::move(hook); }

void platform::made_on_first_use(TForm* form) {
  if (g_made_on_first_use) g_made_on_first_use(form);
}

void platform::prepare_first_show(TForm* form) {
  QWidget* window = form && form->widget() ? form->widget()->window() : nullptr;
  if (!window || window->isVisible()) return;
  window->winId();
  QBackingStore* store = window->backingStore();
  if (!store) return;
  // The size it is shown at: the first paint then keeps this buffer.
  store->resize(window->size());
  QPaintDevice* device = store->paintDevice();
  if (device && device->devType() == QInternal::Image)
    static_cast<QImage*>(device)->fill(window->palette().color(window->backgroundRole()));
}

bool TForm::wholly_off_screen() const {
  std::vector<platform::Box> screens;
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry();
    screens.push_back({g.x(), g.y(), g.width(), g.height()});
  }
  return platform::wholly_off_screens({Left, Top, Width, Height}, screens);
}

void TForm::widget_resized(int w, int h) {
  if (m_syncing) return;
  const bool changed = w != ClientWidth || h != ClientHeight;
  ClientWidth.set_quietly(w);
  ClientHeight.set_quietly(h);
  Width.set_quietly(w + frame_width());
  Height.set_quietly(h + frame_height());
  if (changed) {
    Realign();
    platform::fire(OnResize, this);
  }
}

void TForm::host_moved(int x, int y) {
  if (m_syncing) return;
  if (const auto f = known_frame()) {
    const QPoint inner = m_window->geometry().topLeft();
    x = inner.x() - f->left;
    y = inner.y() - f->top;
  }
  Left.set_quietly(x);
  Top.set_quietly(y);
}

void TForm::apply_color() { update_widget(); }

TCanvas* TForm::get_canvas() const {
  const int w = std::max(1, int(ClientWidth)), h = std::max(1, int(ClientHeight));
  if (!m_surface) {
    m_surface = new TBitmap();
    auto* self = const_cast<TForm*>(this);
    m_surface->OnChange = [self](TObject*) {
      if (self->m_in_paint) return;
      self->m_blit_only = true;
      self->update_widget();
    };
  }
  if (m_surface->Width != w || m_surface->Height != h) m_surface->SetSize(w, h);
  return m_surface->Canvas;
}

void TForm::paint(QPainter& p) {
  if (!m_surface && !OnPaint) {
    p.fillRect(m_widget->rect(), platform::to_qcolor(Color));
    return;
  }
  m_in_paint = true;   // changes of the surface from here on are shown by this paint
  get_canvas();        // sizes the surface to the client area
  if (!m_blit_only) {
    const std::uint32_t bg = platform::pixel_of_colour(Color);
    for (int y = 0; y < m_surface->Height; ++y) std::fill_n(m_surface->row32(y), int(m_surface->Width), bg);
    platform::fire(OnPaint, this);
  }
  m_in_paint = false;
  m_blit_only = false;
  const QRect all(0, 0, m_surface->Width, m_surface->Height);
  const QRect shown = p.hasClipping() ? all.intersected(p.clipBoundingRect().toAlignedRect()) : all;
  if (!shown.isEmpty()) p.drawImage(shown.topLeft(), platform::image_part(*m_surface, shown));
}

void TForm::apply_icon() {
  if (Icon->Empty()) {
    m_window->setWindowIcon(QIcon());
    return;
  }
  QImage img(Icon->Width(), Icon->Height(), QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    std::copy_n(Icon->pixels().data() + std::size_t(y) * std::size_t(img.width()), img.width(),
                reinterpret_cast<std::uint32_t*>(img.scanLine(y)));
  m_window->setWindowIcon(QIcon(QPixmap::fromImage(img)));
}

void TForm::apply_menu() {
  QLayout* layout = m_window->layout();
  TMainMenu* menu = Menu;
  if (!menu) {
    if (QWidget* old = layout->menuBar()) {
      layout->setMenuBar(nullptr);
      delete old;
    }
    return;
  }
  auto* bar = qobject_cast<QMenuBar*>(layout->menuBar());
  if (!bar) {
    bar = new QMenuBar(m_window);
    layout->setMenuBar(bar);
  }
  menu->attach_bar(bar);
  menu->Rebuild();
}

void TForm::place_on_show() {
  if (m_placed) return;
  m_placed = true;
  place_by_position();
}

void TForm::place_by_position() {
  m_placed_by_guess = false;
  QRect area;
  switch (Position.get()) {
    case poScreenCenter:
    case poDesktopCenter:
      if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TForm* main = Application ? Application->MainForm() : nullptr;
      if (main && main != this && main->Visible) area = QRect(main->Left, main->Top, main->Width, main->Height);
      else if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
      break;
    }
    default: return;
  }
  if (area.isEmpty()) return;
  m_placed_by_guess = !known_frame();   // placed again once it is known
  Left.set_quietly(area.x() + (area.width() - Width) / 2);
  Top.set_quietly(area.y() + (area.height() - Height) / 2);
  apply_bounds();
}

void TForm::apply_visible() {
  if (!m_window) return;
  if (Visible) {
    if (m_window->isVisible()) {
      m_window->raise();
      return;
    }
    place_on_show();
    m_showing = true;
    m_focus_on_show = nullptr;
    platform::fire(OnShow, this);
    if (!Visible) {   // OnShow may hide it again
      m_showing = false;
      return;
    }
    form_showing();
    watch_frames();
    own_by_opener();
    m_window->setAttribute(Qt::WA_DontShowOnScreen, wholly_off_screen());
    platform::await_withdrawal(m_window);   // hidden a moment ago
    if (WindowState == wsMaximized) m_window->showMaximized();
    else if (WindowState == wsMinimized) m_window->showMinimized();
    else m_window->show();
    tell_window_owner();
    m_window->raise();
    m_window->activateWindow();
    m_showing = false;
    TWinControl* first = std::exchange(m_focus_on_show, nullptr);
    if (!first) first = ActiveControl;
    if (first && first != this && first->CanFocus()) first->focus_from_keyboard();
    else m_widget->setFocus(Qt::ActiveWindowFocusReason);
  } else {
    if (!m_window->isVisible()) return;
    m_window->hide();
    platform::fire(OnHide, this);
  }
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

bool TForm::focus_when_shown(TWinControl* c) {
  if (!m_showing) return false;
  m_focus_on_show = c;
  return true;
}

void TForm::Show() {
  Visible = true;
  BringToFront();
}

void TForm::Hide() {
  if (m_modal && ModalResult == mrNone) ModalResult = mrCancel;
  Visible = false;
}

void TForm::BringToFront() {
  if (m_window->isVisible()) {
    m_window->raise();
    m_window->activateWindow();
  }
}

bool TForm::Active() const { return m_window->isActiveWindow(); }

void TForm::host_activated(bool active) { platform::fire(active ? OnActivate : OnDeactivate, this); }

void TForm::host_close_request() { Close(); }

// Mended: a window whose title bar has no minimise button (a dialog with the system menu only)
// was minimised by a window manager that shows the button whatever the window asks (openbox):
// a modal one then hid itself while it held every other window of the program. It comes back.
void TForm::host_minimised() {
  const bool can_minimise = BorderStyle == bsNone ||
                            (!is_dialog() && BorderStyle != bsToolWindow && BorderStyle != bsSizeToolWin &&
                             BorderIcons->Contains(biSystemMenu) && BorderIcons->Contains(biMinimize));
  if (can_minimise || WindowState == wsMinimized) return;
  QTimer::singleShot(0, m_window, [this] {
    if (!m_window->isVisible() || !m_window->isMinimized() || WindowState == wsMinimized) return;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
  });
}

bool TForm::CloseQuery() {
  bool can_close = true;
  platform::fire(OnCloseQuery, this, can_close);
  return can_close;
}

void TForm::Close() {
  if (m_modal) {
    ModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  platform::fire(OnClose, this, action);
  if (action == caNone) return;
  if (action == caMinimize) {
    m_window->showMinimized();
    return;
  }
  Visible = false;
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::Release() { Visible = false; }

namespace {
// Hides a modal window and shows it again once the window manager has taken it back: mapped anew
// in front, told its owner.
void show_modal_anew(QWidget* window) {
  window->hide();
  platform::await_withdrawal(window);
  window->show();
  platform::tell_owner(window);
  window->raise();
  window->activateWindow();
}
}  // namespace

namespace {
// How long the window system may take to show a modal window before it is shown anew, and then
// before its run ends: a loaded machine's window manager maps a window in well under a second.
constexpr int kModalShowBoundMs = 4000;
std::function<void(TForm*)> g_window_not_shown;
}  // namespace

// Qt forgets that a shown window is modal when its native window is made anew (the first show
// of a web or GL view in it does that): the window of the modal run around it stays in front of
// the input and this one takes no keys, clicks or close requests. The new native window may also
// come without its modality and its owner, so the window manager takes it for a window of its
// own. Shown once more with both, it is registered again, in front of the runs around it.
void TForm::keep_modal_in_front() {
  const auto& runs = modal_forms();
  if (!m_modal || runs.empty() || runs.back() != this || !Visible) return;
  QWindow* mine = m_window->windowHandle();
  bool remade = owner_restored();
  if (mine && mine->modality() != m_window->windowModality()) {
    mine->setModality(m_window->windowModality());
    remade = true;
  }
  QWindow* front = QGuiApplication::modalWindow();
  if (front == mine && !remade) return;
  const bool outer_in_front =
      front == mine || !front ||
      std::any_of(runs.begin(), runs.end(), [front](const TForm* f) { return f->m_window->windowHandle() == front; });
  if (!outer_in_front) return;   // a dialog of its own (a file dialog) is in front of it
  // Qt has shown the new native window already: it is shown anew once the window manager has
  // taken it, which then lets it go and takes it again with what it reads afresh. Hidden before
  // the manager took it, it was taken and let go after it had been shown anew, and its modal
  // state went with it.
  delete std::exchange(m_shown_watch, nullptr);
  m_shown_watch = platform::when_viewable(m_window, kModalShowBoundMs, [this](bool) {
    m_shown_watch = nullptr;
    if (!m_modal || !Visible) return;
    show_modal_anew(m_window);
    watch_modal_shown(false);
  });
}

void platform::set_window_not_shown_handler(std::function<void(TForm*)> handler) {
  g_window_not_shown = std::move(handler);
}

// Mended: a modal window the window system never showed (a map request lost by a window manager
// still busy with the window's last hide) took every key and click of the program, unseen, until
// it was killed.
void TForm::watch_modal_shown(bool shown_anew) {
  delete std::exchange(m_shown_watch, nullptr);
  // A window placed off the screens is not shown on purpose (the start-up window's run).
  if (!m_modal || !m_window->isVisible() || m_window->testAttribute(Qt::WA_DontShowOnScreen)) return;
  m_shown_watch = platform::when_viewable(m_window, kModalShowBoundMs, [this, shown_anew](bool viewable) {
    m_shown_watch = nullptr;
    if (viewable && m_modal) platform::tell_modal_state(m_window);
    if (viewable || !m_modal || !m_window->isVisible() || m_window->testAttribute(Qt::WA_DontShowOnScreen)) return;
    if (!shown_anew) {
      show_modal_anew(m_window);
      watch_modal_shown(true);
      return;
    }
    m_not_shown = true;
    ModalResult = mrCancel;
  });
}

void TForm::host_window_remade() {
  if (!m_modal) return;
  // Not while Qt is still making the window: once the events now queued are handled.
  QTimer::singleShot(0, m_window, [this] { keep_modal_in_front(); });
}

void TForm::end_modal_if_done() {
  if (m_modal && ModalResult != mrNone && m_loop) m_loop->quit();
}

int TForm::ShowModal() {
  if (m_modal) throw Exception("Cannot make a visible window modal");
  std::optional<platform::ModalAnswer> answer;
  if (!closes_by_itself()) answer = platform::take_modal_answer();
  ModalResult.set_quietly(mrNone);
  QPointer<QWidget> before = QApplication::activeWindow();
  m_modal = true;
  m_end_steps = 0;
  m_window->setWindowModality(Qt::ApplicationModal);
  if (m_window->isVisible()) m_window->hide();
  modal_forms().push_back(this);
  m_not_shown = false;
  // Mended: a window whose place lay wholly off the screens (on a screen since gone, or where a
  // window manager had moved it) ran its modal loop unmapped, taking every key and click unseen.
  // It comes to the middle of the screen; one that its own OnShow moves off (the start-up
  // window, whose run is work of its own) stays there.
  if (wholly_off_screen()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      SetBounds(area.x() + (area.width() - Width) / 2, area.y() + (area.height() - Height) / 2, Width, Height);
    }
  }
  Visible = true;
  keep_modal_in_front();
  watch_modal_shown(false);
  // A question a job asks part-way takes only what is typed once it shows: the keys held for the
  // job (an Escape meant for the job, say) would answer it unseen.
  if (Application && Application->input_held()) platform::drop_input_typed_before_now();
  QEventLoop loop;
  m_loop = &loop;
  if (answer) {
    QTimer::singleShot(0, m_window, [this, a = std::move(*answer)] {
      if (a.unanswered && m_modal && ModalResult == mrNone) {   // told once it shows and waits, with what it shows
        std::string what = "window \"" + Caption->ToUtf8() + "\"\n";
        platform::add_captions(this, what);
        platform::report_unanswered_modal(what);
      }
      if (a.action) platform::guarded(a.action, this);
      QCoreApplication::sendPostedEvents();   // keys the action posted
      if (m_modal && ModalResult == mrNone) ModalResult = a.result != mrNone ? a.result : mrCancel;
    });
  }
  for (;;) {
    if (ModalResult == mrNone && !app_terminated() && Visible) loop.exec();
    if (app_terminated()) break;
    if (ModalResult == mrNone && !Visible) ModalResult.set_quietly(mrCancel);
    if (ModalResult == mrNone) continue;
    bool can_close = CloseQuery();
    if (can_close) {
      TCloseAction action = caHide;
      platform::fire(OnClose, this, action);
      can_close = action != caNone;
    }
    if (can_close || m_end_steps >= 2) break;   // an end from outside takes no refusal
    ModalResult.set_quietly(mrNone);
    if (!Visible) Visible = true;
  }
  m_loop = nullptr;
  delete std::exchange(m_shown_watch, nullptr);
  std::erase(modal_forms(), this);
  const int result = ModalResult == mrNone ? mrCancel : int(ModalResult);
  m_modal = false;
  Visible = false;
  m_window->setWindowModality(Qt::NonModal);
  platform::hand_back_activation(before);
  if (std::exchange(m_not_shown, false) && !app_terminated()) {
    if (g_window_not_shown) g_window_not_shown(this);
    else std::fprintf(stderr, "the window \"%s\" was never shown\n", Caption->ToUtf8().c_str());
  }
  return result;
}

void TForm::end_run_from_outside() {
  // Already ending: its Escape answered it (the step may have been asked for before the key came).
  if (!end_pending() || ModalResult != mrNone) return;
  QWindow* native = m_window->windowHandle();
  if (m_end_steps++ == 0 && native) {
    platform::post_escape_to(native);   // handled as the user's Escape, its key-up included
    return;
  }
  m_end_steps = 2;
  ModalResult = mrCancel;
}

void TForm::DoCreate() { platform::fire(OnCreate, this); }

// ---- TApplication

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
  // Title is the program's caption only: Qt's application name names folders (the web engine's
  // under the user's data folder), so it stays the executable's name whatever the title shows.
  platform::install_key_filter();
  watch_windows_on_top();
}

TApplication::~TApplication() {
  DestroyComponents();
  if (Application == this) Application = nullptr;
}

void TApplication::form_created(TForm* f) {
  m_forms.push_back(f);
  if (!m_main_form && !m_main_form_deferred) m_main_form = f;
}

void TApplication::form_destroyed(TForm* f) {
  std::erase(m_forms, f);
  if (m_main_form == f) m_main_form = nullptr;
}

void TApplication::Run() {
  if (m_main_form && !m_terminated) m_main_form->Show();
  if (m_terminated) return;
  platform::close_main_form_on_signals();
  platform::report_to_test_file("MORLINTA_TEST_READY", false);
  QApplication::exec();
}

namespace {
struct JobRecord {
  int id;
  platform::JobInput input;
  std::size_t modal_depth;   // windows in a modal run when it began
  int loop_level;            // event loops running when it began
  std::function<void()> stop;
};
std::vector<JobRecord>& job_records() {
  static std::vector<JobRecord> records;
  return records;
}
int g_last_job_id = 0;
int g_idle_job = 0;   // the job of hold_input_until_idle; 0 when none

int loop_level() { return QThread::currentThread()->loopLevel(); }

bool any_waiting_job() {
  return std::any_of(job_records().begin(), job_records().end(),
                     [](const JobRecord& r) { return r.input == platform::JobInput::Wait; });
}

bool jobs_awaited();

// Asks each running job that can stop to stop (a stop may end other jobs: the list is copied).
void stop_jobs() {
  std::vector<std::function<void()>> stops;
  for (const JobRecord& r : job_records())
    if (r.stop) stops.push_back(r.stop);
  for (const std::function<void()>& stop : stops) stop();
}

int start_job(platform::JobInput input, std::function<void()> stop) {
  job_records().push_back({++g_last_job_id, input, modal_forms().size(), loop_level(), stop});
  // Work that starts while the jobs are waited for is asked to stop at once.
  if (stop && jobs_awaited()) stop();
  return g_last_job_id;
}

void end_job(int id) {
  std::vector<JobRecord>& records = job_records();
  const auto it = std::find_if(records.begin(), records.end(), [id](const JobRecord& r) { return r.id == id; });
  if (it == records.end()) return;
  const bool waited = it->input == platform::JobInput::Wait;
  records.erase(it);
  if (waited && !any_waiting_job()) platform::release_held_input();
}

// What waits for the jobs to end (the program's exit).
struct AfterJobs {
  std::function<void()> fn;
  int loop_level = 0;   // the loop that must be waiting, or an outer one
  QMetaObject::Connection watch;
};
AfterJobs g_after;
bool g_ending = false;   // an end asked from outside waits for windows to be answered
bool jobs_awaited() { return bool(g_after.fn) || g_ending; }

void run_after_jobs_if_due() {
  if (!g_after.fn || platform::jobs_running() || loop_level() > g_after.loop_level) return;
  QObject::disconnect(g_after.watch);
  const std::function<void()> fn = std::move(g_after.fn);
  g_after = AfterJobs();
  if (!app_terminated()) fn();
}
}  // namespace

namespace platform {
Job::Job(JobInput input, std::function<void()> stop) : m_id(start_job(input, std::move(stop))) {}
Job::~Job() { end_job(m_id); }

bool jobs_running() { return !job_records().empty(); }

int jobs_loop_depth() {
  int depth = -1;
  for (const JobRecord& r : job_records()) depth = depth < 0 ? r.loop_level : std::min(depth, r.loop_level);
  return depth;
}

void after_jobs(int depth, std::function<void()> fn) {
  if (depth < 0 && !g_after.fn) {
    fn();
    return;
  }
  g_after.fn = std::move(fn);
  g_after.loop_level = g_after.watch ? std::min(std::max(depth, 0), g_after.loop_level) : std::max(depth, 0);
  stop_jobs();
  QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
  if (g_after.watch || !dispatcher) return;
  g_after.watch = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
    if (loop_level() > g_after.loop_level) return;
    // The hold of hold_input_until_idle ends at this very wait.
    for (const JobRecord& r : job_records())
      if (r.id != g_idle_job) return;
    QTimer::singleShot(0, qApp, run_after_jobs_if_due);
  });
}

bool input_dropped_by_job(int vk) {
  const std::size_t depth = modal_forms().size();
  return std::any_of(job_records().begin(), job_records().end(), [depth, vk](const JobRecord& r) {
    if (r.modal_depth < depth) return false;   // a window opened since takes its keys
    // The idle hold's keys wait in the window system's queue, and any loop that waits ends it;
    // until then it cannot tell its work from work that has returned, so it drops nothing.
    if (r.id == g_idle_job) return false;
    return r.input == JobInput::Wait || (r.input == JobInput::EscapeOnly && vk != VK_ESCAPE);
  });
}

namespace {
std::optional<std::size_t> g_closed_at;   // the windows in a modal run when the end began
}  // namespace

void close_input() {
  if (!g_closed_at) g_closed_at = modal_forms().size();
}

bool input_closed() { return g_closed_at && modal_forms().size() <= *g_closed_at; }

bool timers_closed() { return g_closed_at.has_value(); }
}  // namespace platform

namespace {
// ---- An end asked from outside (SIGTERM) while windows wait for the user
// Mended: the end ran inside the loop of the window in front, and the program went on around
// it: work on the pictures it had freed, the questions that followed, a job's wait for a window
// nobody would answer; it did not end and its session was not written. The windows are answered
// first, as the user's Escape would, and the end runs once the program is back in its main loop.
QMetaObject::Connection g_ending_watch;
bool g_end_step_queued = false;
QPointer<QWidget> g_closed_for_end;   // the last pop-up or Qt dialog closed for the end

TForm* form_of_top(QWidget* w) {
  auto* host = dynamic_cast<platform::HostBase*>(w);
  return host ? dynamic_cast<TForm*>(host->control) : nullptr;
}

bool windows_wait() {
  return QApplication::activePopupWidget() || QApplication::activeModalWidget() || !modal_forms().empty() ||
         loop_level() > 1;
}

void end_now() {
  if (Application && Application->OnEndSignal) return Application->OnEndSignal();
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (main && main->Visible) main->Close();
  else if (Application) Application->Terminate();
}

// The next step of the end once the program waits: the innermost window that waits for the user
// is answered, or with none left and the main loop waiting, the end runs. False when there is
// nothing to do (yet); with act false it only tells.
bool end_step(bool act) {
  if (g_closed_for_end && !g_closed_for_end->isVisible()) g_closed_for_end = nullptr;
  QWidget* front = QApplication::activePopupWidget();
  if (!front) front = QApplication::activeModalWidget();
  TForm* form = front ? form_of_top(front) : nullptr;
  if (!front && !modal_forms().empty()) form = modal_forms().back();
  if (form && form->Modal()) {
    if (!form->end_pending() || form->ModalResult != mrNone) return false;   // answered, its run ends
    if (act) form->end_run_from_outside();
    return true;
  }
  if (front) {   // a pop-up menu or one of Qt's dialogs: closing is what Escape does there
    if (front == g_closed_for_end) return false;
    if (act) {
      g_closed_for_end = front;
      if (auto* dialog = qobject_cast<QDialog*>(front)) dialog->reject();
      else front->close();
    }
    return true;
  }
  if (loop_level() > 1) return false;   // a wait of the program's own, which ends by itself
  if (act) {
    g_ending = false;
    QObject::disconnect(g_ending_watch);
    end_now();
  }
  return true;
}
}  // namespace

void platform::end_from_outside() {
  if (g_ending) return;
  QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
  if (!windows_wait() || !dispatcher) return end_now();
  g_ending = true;
  stop_jobs();
  g_ending_watch = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
    if (g_end_step_queued || !end_step(false)) return;
    g_end_step_queued = true;   // one at a time: each step is done before the next is looked for
    QMetaObject::invokeMethod(
        qApp,
        [] {
          g_end_step_queued = false;
          if (g_ending) end_step(true);
        },
        Qt::QueuedConnection);
  });
}

TApplication::InputHold::InputHold() : m_job(platform::JobInput::Wait) {}

void TApplication::Terminate() {
  m_terminated = true;
  // The loops of running work pump messages themselves: what can stop (a download that would
  // never end) stops, so that the program ends.
  stop_jobs();
  QCoreApplication::exit(0);
}

void TApplication::hold_input_until_idle() {
  if (g_idle_job != 0) return;
  QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return;
  g_idle_job = start_job(platform::JobInput::Wait, {});
  // A loop about to sleep has nothing left to run: the work that took the hold has returned or
  // waits for the user in a window of its own.
  QObject::connect(
      dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
      [] { end_job(std::exchange(g_idle_job, 0)); }, Qt::SingleShotConnection);
}

bool TApplication::input_held() const { return any_waiting_job(); }

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(any_waiting_job() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

void TApplication::HandleMessage() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

void TApplication::HandleException(TObject* Sender) {
  auto deliver = [&](Exception& e) {
    try {
      if (OnException) OnException(Sender, &e);
      else ShowException(&e);
    } catch (...) {
      std::fprintf(stderr, "exception in the exception handler\n");
    }
  };
  try {
    throw;
  } catch (Exception& e) {
    deliver(e);
  } catch (const std::exception& e) {
    Exception wrapped(AnsiString::FromUtf8(e.what()));
    deliver(wrapped);
  } catch (...) {
    Exception wrapped(AnsiString("Unknown exception"));
    deliver(wrapped);
  }
}

void TApplication::ShowException(Exception* E) {
  std::fprintf(stderr, "%s\n", E->Message.ToUtf8().c_str());
}

void TApplication::Minimize() {
  for (TForm* f : m_forms) {
    if (f->Visible) f->widget()->window()->showMinimized();
  }
}

void TApplication::Restore() {
  for (TForm* f : m_forms) {
    if (f->Visible) f->widget()->window()->showNormal();
  }
}

void TApplication::BringToFront() {
  if (m_main_form) m_main_form->BringToFront();
}

AnsiString TApplication::ExeName() const {
  std::error_code ec;
  return AnsiString::FromUtf8(std::filesystem::read_symlink("/proc/self/exe", ec).string());
}
