// The modal run: the windows it blocks from its start, its nested loop, and the window shown anew
// when the window system loses its map or its modal state.
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include "platform/focus_rule.h"
#include "platform/forms/form_window.h"
#include "platform/key_route.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/x11_window.h"

std::vector<TForm*>& platform::modal_forms() {
  static std::vector<TForm*> forms;
  return forms;
}

namespace {
using platform::modal_forms;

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
// Hides a modal window and shows it again once the window manager has taken it back: mapped anew
// in front, told its owner.
void show_modal_anew(QWidget* window) {
  platform::keys_wait_for(window);
  window->hide();
  platform::await_withdrawal(window);
  window->show();
  platform::tell_owner(window);
  window->raise();
  window->activateWindow();
  platform::keys_to(window);
}

// The window each running modal form was opened from.
std::vector<std::pair<const TForm*, QPointer<QWidget>>>& openers() {
  static std::vector<std::pair<const TForm*, QPointer<QWidget>>> list;
  return list;
}

// The window a modal run gives the keys back to: the one it came from, else the main window.
QWidget* back_to(const TForm* form) {
  QWidget* before = nullptr;
  for (const auto& [f, w] : openers())
    if (f == form) before = w;
  if (before && before->isVisible()) return before;
  const TForm* main = Application ? Application->MainForm() : nullptr;
  return main && main->widget() && main->Visible ? main->widget()->window() : nullptr;
}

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
  if (!m_modal || ModalResult == mrNone || !m_loop) return;
  // The keys typed after the one that ends the run, still on their way, go to the window it
  // returns to, as they would once this one has gone.
  platform::keys_to(back_to(this));
  m_loop->quit();
}

int TForm::ShowModal() {
  if (m_modal) throw Exception("Cannot make a visible window modal");
  std::optional<platform::ModalAnswer> answer;
  if (!closes_by_itself()) answer = platform::take_modal_answer();
  ModalResult.set_quietly(mrNone);
  QPointer<QWidget> before = QApplication::activeWindow();
  openers().emplace_back(this, before);
  m_modal = true;
  m_end_steps = 0;
  m_window->setWindowModality(Qt::ApplicationModal);
  if (m_window->isVisible()) m_window->hide();
  modal_forms().push_back(this);
  platform::keys_to(m_window);   // what is typed from now on is this window's, once it shows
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
  // job (an Escape meant for the job, say) would answer it unseen. A window a handler opens after
  // a pump of its own (a layout shown first) takes the keys typed ahead of it.
  if (platform::question_drops_keys_typed_before()) platform::drop_input_typed_before_now();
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
    if (ModalResult == mrNone && !platform::app_terminated() && Visible) loop.exec();
    if (platform::app_terminated()) break;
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
    platform::keys_to(m_window);   // it goes on: the keys come back to it
  }
  m_loop = nullptr;
  delete std::exchange(m_shown_watch, nullptr);
  std::erase(modal_forms(), this);
  const int result = ModalResult == mrNone ? mrCancel : int(ModalResult);
  // The keys typed from now on, and those typed ahead that are still on their way, go to the
  // window the run came from, the X focus too, before this one leaves the screen: nothing is
  // typed into the bare screen between.
  platform::keys_to(back_to(this), m_window);
  std::erase_if(openers(), [this](const auto& o) { return o.first == this; });
  m_modal = false;
  Visible = false;
  m_window->setWindowModality(Qt::NonModal);
  platform::hand_back_activation(before);
  if (std::exchange(m_not_shown, false) && !platform::app_terminated()) {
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
