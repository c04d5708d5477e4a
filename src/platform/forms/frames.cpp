// Borders, frames and places: the window's flags from its border, the frame the window manager
// gives (Width and Height count it), the bounds, the work area, centring, the screens.
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/base/window_rules.h"
#include "platform/forms/form_window.h"
#include "platform/x11_window.h"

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
