// Forms and the application: windows, modal loops, creation order, the exception handler.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/window_rules.h"
#include "platform/controls.h"
#include "platform/late_form.h"

class TMainMenu;
class TCanvas;
class TBitmap;
class TIcon;
class TForm;

namespace platform {
// The form's window never reaches past the work area of its screen (the screen less the
// desktop's panels), its frame included: shown or resized bigger than the area, it is moved
// inside and then shrunk by what still does not fit; anchored controls follow its edges. A
// window that fits is left as it is; a maximised one is the window manager's.
void keep_in_work_area(TForm* form);
// Makes the hidden form's native window and its drawing buffer now, the buffer filled once with
// the window's background, so that its first show only maps and paints: fresh memory is slow to
// touch on some machines (15-20 ms here for a full-screen buffer), and the window system makes
// its own copy of the buffer meanwhile.
void prepare_first_show(TForm* form);
}  // namespace platform

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TBorderIcon : std::uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
// The buttons of the window's title bar: `BorderIcons = TBorderIcons() << biSystemMenu;`.
struct TBorderIcons {
  std::uint8_t bits = 0;
  constexpr TBorderIcons() = default;
  constexpr bool Contains(TBorderIcon i) const { return (bits & (1 << i)) != 0; }
  constexpr TBorderIcons& operator<<(TBorderIcon i) { bits = std::uint8_t(bits | (1 << i)); return *this; }
  constexpr TBorderIcons& operator>>(TBorderIcon i) { bits = std::uint8_t(bits & ~(1 << i)); return *this; }
  friend constexpr bool operator==(const TBorderIcons&, const TBorderIcons&) = default;
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// A top-level window. Left/Top/Width/Height are the outer window (frame included: the frame the
// window manager gives windows of its border, learnt as it frames them, a common one until then);
// ClientWidth/ClientHeight the area inside it, where the controls lie. A shown window whose
// border changes keeps its outer bounds, a hidden one its client area. A form placed wholly
// outside every screen (the program hides windows so) is not handed to the window system while
// it lies there: neither mapped nor painted, it keeps Visible; moved onto a screen, it shows there.
// Key events: with KeyPreview the form's OnKeyDown/OnKeyUp/OnKeyPress run before the focused
// control's; a handler that sets Key to 0 stops it there. OnKeyUp's Shift also holds the
// modifiers held when the key went down, so a chord whose Ctrl went up first is still Ctrl+key.
class TForm : public TWinControl {
  TCanvas* get_canvas() const;

public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  platform::Field<AnsiString> Caption;
  platform::Field<TModalResult> ModalResult{mrNone};   // a non-zero value ends a running ShowModal
  platform::Field<bool> KeyPreview{false};
  // A dialog border (bsDialog), or a fixed one (bsSingle) without minimise and maximise, makes
  // the window a dialog to the window manager: owned by the window that was active when it showed
  // (in front of it, no task bar entry of its own), fixed in size, never minimised or maximised.
  // Any window shown modally is owned so too; its type and title bar buttons stay its border's.
  // While a window that stays on top (fsStayOnTop) is shown, a modal window, Qt's dialogs
  // included, is owned by it instead, unless its owner leads to one: never under it.
  platform::Field<TFormBorderStyle> BorderStyle{bsSizeable};
  platform::Field<TBorderIcons> BorderIcons{TBorderIcons() << biSystemMenu << biMinimize << biMaximize};
  platform::Field<TPosition> Position{poDesigned};
  platform::Field<TWindowState> WindowState{wsNormal};
  platform::Field<TFormStyle> FormStyle{fsNormal};
  platform::Field<int> ClientWidth, ClientHeight;
  platform::Field<TMainMenu*> Menu{nullptr};
  platform::Field<TWinControl*> ActiveControl{nullptr};
  // The picture the window manager shows for the window (its frame, the task bar); while
  // empty, the application's.
  TIcon* const Icon;
  // Drawing surface of the client area: OnPaint draws here after the background was filled
  // with Color; drawing at other times shows at once and lasts until the next repaint.
  platform::ReadOnlyProperty<TForm, TCanvas*, &TForm::get_canvas> Canvas{this};

  TNotifyEvent OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate, OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TMouseWheelEvent OnMouseWheel;
  // Shift+F10 or the Menu key that the program's own key handling left alone, MousePos (-1, -1):
  // the window's context pop-up, as the keyboard asks for it.
  TContextPopupEvent OnContextPopup;

  void Show();
  void Hide();
  // Shows the window modally in a nested event loop until ModalResult becomes non-zero (or
  // the window is closed: mrCancel) and returns it. From its start, its OnShow included, the
  // windows it blocks take no keys or clicks. Tests script it (modal_script.h).
  int ShowModal();
  // Asks OnCloseQuery; modal: ModalResult := mrCancel; otherwise OnClose and hide. Closing
  // the application's main form terminates the application.
  void Close();
  bool CloseQuery();
  void Release();
  bool Active() const;
  bool Modal() const { return m_modal; }
  void BringToFront();

  QWidget* client_widget() const override;
  void DoCreate();   // run by TApplication::CreateForm once the form is built

  // For the platform layer.
  void host_close_request();
  void host_activated(bool active);
  void host_minimised();   // the window system minimised the window
  void host_moved(int x, int y);
  void host_window_remade();
  // A control's SetFocus while the form is being shown: held until the window shows (true).
  bool focus_when_shown(TWinControl* c);
  // The window system moved (moved_only), sized, showed or framed the window.
  void host_geometry_changed(bool moved_only);
  // An end asked from outside the program while the window runs modally: the first call answers
  // it as its Escape key does, the next ends the run as its close button does, with no refusal.
  // True while there is such a step left.
  bool end_pending() const { return m_modal && m_end_steps < 2; }
  void end_run_from_outside();

protected:
  // A window that will end its own modal run at once (a preset answer of its own) leaves the
  // scripted answers to the windows after it.
  virtual bool closes_by_itself() const { return false; }
  void apply_bounds() override;
  void apply_visible() override;
  void apply_color() override;
  void apply_parent() override {}   // a form stays a top-level window
  bool paints_itself() const override { return true; }
  void paint(QPainter& p) override;
  void widget_resized(int w, int h) override;
  TRect align_area() const override { return TRect(0, 0, ClientWidth, ClientHeight); }
  int frame_width() const;
  int frame_height() const;

private:
  void apply_caption();
  void apply_flags();
  bool is_dialog() const;
  bool owned() const;   // a dialog, or shown modally: it belongs to the window that showed it
  void own_by_opener();
  void tell_window_owner();
  void note_owner();   // what it belongs to now, kept for a native window made anew
  bool owner_restored();
  void apply_client_size();
  void apply_menu();
  void apply_icon();
  // No part of the window lies on any screen.
  bool wholly_off_screen() const;
  // Maps or unmaps the shown window as its place is on or off the screens.
  void follow_screens();
  void fit_work_area();
  platform::FrameMargins frame_margins() const;   // the window system's frame, 0 until it frames
  int frame_kind() const;
  std::optional<platform::FrameMargins> known_frame() const;
  platform::FrameMargins expected_frame() const;   // the frame Width and Height count
  void learn_frame();
  static void watch_frames();
  bool m_framed_style = false;   // the border last applied has a frame (none before the first)
  struct Size { int w, h; };
  std::optional<Size> m_asked;   // the size last asked of the shown window, until it is told
  bool m_keep_in_work_area = false;
  platform::FrameMargins m_frame_seen;   // at the last fit
  bool m_fitting = false;
  friend void platform::keep_in_work_area(TForm* form);
  void place_on_show();
  void place_by_position();
  void end_modal_if_done();
  void keep_modal_in_front();
  // Follows the modal window until the window system shows it: shown anew once when it does not
  // within a bound, and when it still does not, the run ends and the user is told.
  void watch_modal_shown(bool shown_anew);
  class QObject* m_shown_watch = nullptr;   // the watch of watch_modal_shown, while it runs
  bool m_not_shown = false;                 // the run ended so
  QWidget* m_window = nullptr;   // the top-level window; m_widget is its client area
  class QEventLoop* m_loop = nullptr;
  bool m_modal = false;
  int m_end_steps = 0;   // end_run_from_outside's steps taken in this modal run
  bool m_placed = false;
  bool m_placed_by_guess = false;   // centred while its frame was not yet known
  bool m_showing = false;                    // from OnShow until the window is shown
  TWinControl* m_focus_on_show = nullptr;    // asked for meanwhile
  bool m_syncing = false;
  mutable class TBitmap* m_surface = nullptr;
  bool m_blit_only = false;
  bool m_in_paint = false;
};

using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;

namespace platform {
// What the user's keys and clicks do while a job runs, in the windows that were there when it
// began (a window the job opens takes them as usual).
enum class JobInput {
  Wait,         // they stay queued and act once the job is over (TApplication::InputHold)
  EscapeOnly,   // Escape acts at once (it stops a job that can stop); the others are dropped
  Free,         // they act as usual: work beside the program (a download), or work that the
                // window's own keys steer (a playback that F5 stops)
};

// Work that pumps messages, alive for its length. While a Wait or EscapeOnly job holds the
// windows no menu shortcut of any window runs: a shortcut is a command like any other. The
// program's exit waits for every job (after_jobs); stop, where given, ends the job early.
class Job {
public:
  explicit Job(JobInput input, std::function<void()> stop = {});
  ~Job();
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

private:
  int m_id;
};

// True while a job runs (the hold of TApplication::hold_input_until_idle included).
bool jobs_running();
// Where the running jobs began: the number of event loops running then (the outermost job's);
// -1 when none runs. Taken before a question, whose window ends the idle hold of the job below.
int jobs_loop_depth();
// Asks every running job to stop, and runs fn once none runs and an event loop at depth, or an
// outer one, waits for events: the jobs have returned to the loop they began in. At once when
// depth is -1. A later call while one waits replaces fn.
void after_jobs(int depth, std::function<void()> fn);
// For the key dispatch: whether a key (its virtual-key code; 0 for a click or a wheel turn) that
// reaches a window now acts on nothing, menu shortcuts included, because a Wait or EscapeOnly job
// holds the windows. Escape passes an EscapeOnly job. (A Wait job's keys come here only on ways
// round its queue: synthetic keys, a local event loop; the idle hold drops none of them.)
bool input_dropped_by_job(int vk);
// What SIGTERM and SIGINT do while TApplication::Run runs (see OnEndSignal there): at once when
// no window waits for the user, else once the waiting windows are answered.
void end_from_outside();
// Once such an end has run its exit routine: the windows that routine opens are answered as their
// Escape would, nobody being there; what they say belongs on standard error too.
bool windows_answered_for_the_end();
// The program's end has begun (its exit routine): from now on no key, click, menu shortcut or
// TTimer acts in the windows there now, whatever comes after (keys a job held, a timer due); a
// window the end opens itself (a message about a file it could not write) takes its keys and
// clicks as usual. Not undone: the application ends.
void close_input();
// For the key dispatch: whether input to the program's windows now acts on nothing because the
// end has begun; timers_closed() tells the same of the TTimers.
bool input_closed();
bool timers_closed();
}  // namespace platform

// The application: one per process, over the Qt application (platform::start_application).
class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;
  platform::Field<AnsiString> Title;
  platform::Field<bool> ShowHint{true};
  TForm* MainForm() const { return m_main_form; }
  bool Terminated() const { return m_terminated; }
  // Every exception that escapes an event handler, wrapped as an Exception; without a
  // handler its message goes to standard error. The program goes on either way.
  TExceptionEvent OnException;
  TNotifyEvent OnActivate, OnDeactivate;
  // What SIGTERM and SIGINT do while Run() runs; unset, the main form closes as its close button
  // does. A desktop logging out sends SIGTERM and cannot answer questions. It runs from the main
  // loop: windows that wait for the user then (a message box, a question, a list menu, Qt's own
  // dialogs and pop-up menus, one inside another) are first answered as their Escape key answers
  // them, innermost first (closed, where Escape leaves one open), windows opened meanwhile
  // likewise, and the running jobs are asked to stop.
  std::function<void()> OnEndSignal;

  // Creates a form with the application as owner; the first one becomes the main form, unless
  // defer_main_form() was called. The reference is set before OnCreate runs.
  template <class F>
  void CreateForm(F*& ref) {
    ref = new F(this);
    form_created(ref);
    ref->DoCreate();
  }
  // The same for a window that is otherwise made on its first use (platform::LateForm).
  template <class L>
    requires requires(L& late) { late.slot(); }
  void CreateForm(L& late) {
    CreateForm(late.slot());
  }
  // For a program that makes another window before its main one: forms made from now on do not
  // become the main form; set_main_form names it. Until then there is none.
  void defer_main_form() { m_main_form_deferred = true; }
  void set_main_form(TForm* f) {
    m_main_form = f;
    m_main_form_deferred = false;
  }
  // Shows the main form and runs the event loop until Terminate. While it runs, SIGTERM and
  // SIGINT call OnEndSignal (or close the main form as its close button does). When MORLINTA_TEST_READY names a
  // file, the main form's caption (UTF-8) is written there once the loop runs: end-to-end
  // tests wait for it. MORLINTA_TEST_PAINTED likewise, once the main form's first paint is done
  // (start-up measures).
  void Run();
  void Terminate();   // ends the event loops and asks the running jobs that can stop to stop
  // Handles the events now queued. While an InputHold lives, key and mouse input stays queued
  // for the first pump after it.
  void ProcessMessages();
  void HandleMessage();   // waits for and handles at least one event
  // Held around work that pumps only to repaint and show its progress: a key typed meanwhile
  // runs its command after the work, not in the middle of it on half-made data (a Wait job).
  class InputHold {
  public:
    InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

  private:
    platform::Job m_job;
  };
  // An InputHold for work that cannot say where it ends (a loop that reports progress): it
  // lasts from the first call until the program next waits for events, that is until the work
  // has returned to the event loop or opened a window that waits for the user (whose own loop
  // takes input anyway). Later calls meanwhile change nothing.
  void hold_input_until_idle();
  // True while an InputHold lives (or the hold of hold_input_until_idle).
  bool input_held() const;
  // Hands the exception being handled (call inside a catch) to OnException.
  void HandleException(TObject* Sender);
  void ShowException(Exception* E);
  void Minimize();
  void Restore();
  void BringToFront();
  AnsiString ExeName() const;
  // Forms in creation order.
  const std::vector<TForm*>& forms() const { return m_forms; }
  void form_destroyed(TForm* f);

private:
  void form_created(TForm* f);
  TForm* m_main_form = nullptr;
  bool m_main_form_deferred = false;
  std::vector<TForm*> m_forms;
  bool m_terminated = false;
};

extern TApplication* Application;

namespace platform {
// How the program tells the user that a window it showed modally never came on the screen (the
// window system did not show it, shown twice), so its run ended unanswered; installed at
// start-up by the program's top. Without it a line goes to standard error.
void set_window_not_shown_handler(std::function<void(TForm*)> handler);
// What the program does to a window made on its first use (its language, its look): installed
// at start-up by the program's top. Runs once the window's OnCreate has run.
void set_made_on_first_use(std::function<void(TForm*)> hook);
void made_on_first_use(TForm* form);

template <class F>
void make_on_first_use(F*& slot) {
  Application->CreateForm(slot);
  made_on_first_use(slot);
}
}  // namespace platform

namespace platform {
// Creates the Qt application (whose event dispatch traps exceptions) and Application.
// The Qt application lives until the process ends; it keeps its own copy of argc.
TApplication* start_application(int argc, char** argv);
}  // namespace platform
