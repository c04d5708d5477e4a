// The program's end: SIGTERM and SIGINT read in the main loop, the windows that wait for the user
// answered first as their Escape would, and the input closed once the exit routine has begun.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/forms/form_window.h"

namespace platform {
namespace {
int g_signal_pipe[2] = {-1, -1};
constexpr char kEndByte = 1, kCaptionsByte = 2;
void on_signal(int sig) {
  const char byte = sig == SIGUSR1 ? kCaptionsByte : kEndByte;
  [[maybe_unused]] const auto n = ::write(g_signal_pipe[1], &byte, 1);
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

namespace {
std::optional<std::size_t> g_closed_at;   // the windows in a modal run when the end began
}  // namespace

void close_input() {
  if (!g_closed_at) g_closed_at = modal_forms().size();
}

bool input_closed() { return g_closed_at && modal_forms().size() <= *g_closed_at; }

bool timers_closed() { return g_closed_at.has_value(); }

namespace {
// ---- An end asked from outside (SIGTERM) while windows wait for the user
// Mended: the end ran inside the loop of the window in front, and the program went on around
// it: work on the pictures it had freed, the questions that followed, a job's wait for a window
// nobody would answer; it did not end and its session was not written. The windows are answered
// first, as the user's Escape would, and the end runs once the program is back in its main loop.
bool g_ending = false;   // an end asked from outside waits for windows to be answered
// The end asked from outside has run: a window it opens itself (a message about a file it could
// not write) is answered as the others were, as nobody is there to answer it.
bool g_end_ran = false;
bool g_end_step_queued = false;
QPointer<QWidget> g_closed_for_end;   // the last pop-up or Qt dialog closed for the end

TForm* form_of_top(QWidget* w) {
  auto* host = dynamic_cast<HostBase*>(w);
  return host ? dynamic_cast<TForm*>(host->control) : nullptr;
}

bool windows_wait() {
  return QApplication::activePopupWidget() || QApplication::activeModalWidget() || !modal_forms().empty() ||
         loop_level() > 1;
}

void run_the_end();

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
  if (loop_level() > 1 || g_end_ran) return false;   // a wait of the program's own, which ends by itself
  if (act) run_the_end();
  return true;
}
}  // namespace

bool ending_from_outside() { return g_ending; }

bool windows_answered_for_the_end() { return g_end_ran; }

namespace {
// Mended: once the end had run, the watch was gone, and a message the exit routine showed (a
// settings file it could not write, say) waited for ever: the desktop's logout hung, and the
// writes after it were never tried. The watch now stays for the end's own windows.
void run_the_end() {
  g_ending = false;   // the jobs the end itself runs (its saves) are not stopped
  g_end_ran = true;
  end_now();
  // An end that did not end the program (a handler of a test's) is over: later windows are the
  // user's again. One that waits for the jobs goes on when they end.
  if (!app_terminated() && !exit_awaits_jobs()) g_end_ran = false;
}
}  // namespace

void end_from_outside() {
  if (g_ending || g_end_ran) return;
  QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return end_now();
  // One watch for the process, idle but while an end answers windows: an end that did not end
  // the program (a test's) leaves it for the next.
  static QMetaObject::Connection watch;
  if (!watch) watch = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
    if (!(g_ending || g_end_ran) || g_end_step_queued || !end_step(false)) return;
    g_end_step_queued = true;   // one at a time: each step is done before the next is looked for
    QMetaObject::invokeMethod(
        qApp,
        [] {
          g_end_step_queued = false;
          if (g_ending || g_end_ran) end_step(true);
        },
        Qt::QueuedConnection);
  });
  if (!windows_wait()) return run_the_end();
  g_ending = true;
  stop_jobs();
}
}  // namespace platform

void TApplication::Terminate() {
  m_terminated = true;
  // The loops of running work pump messages themselves: what can stop (a download that would
  // never end) stops, so that the program ends.
  platform::stop_jobs();
  QCoreApplication::exit(0);
}
