// Forms, panels, timers and the application: event order, modal loops, exception trapping.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/program_folder_guard.h"
#include "support/real_dialogs.h"

namespace {
void send_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// Records the events of a panel as text.
struct PanelLog {
  std::vector<std::string> events;
  explicit PanelLog(TPanel* p) {
    p->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
      events.push_back("down " + std::to_string(int(b)) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    p->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) { events.push_back("up " + std::to_string(int(b))); };
    p->OnClick = [this](TObject*) { events.push_back("click"); };
  }
};

// Restores the application's exception handler after a test replaced it.
struct ExceptionHandlerGuard {
  TExceptionEvent saved = Application->OnException;
  ~ExceptionHandlerGuard() { Application->OnException = saved; }
};
}  // namespace

TEST(Panel, MouseEventsComeDownUpClick) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetBounds(10, 10, 50, 30);
  form.Show();
  struct Row { QPoint release_at; Qt::MouseButton button; std::vector<std::string> expected; };
  const Row rows[] = {
      {{5, 6}, Qt::LeftButton, {"down 0 5,6", "up 0", "click"}},
      {{80, 6}, Qt::LeftButton, {"down 0 5,6", "up 0"}},      // released outside: no click
      {{5, 6}, Qt::RightButton, {"down 1 5,6", "up 1"}},      // only the left button clicks
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected.size());
    PanelLog log(panel);
    send_mouse(panel->widget(), QEvent::MouseButtonPress, {5, 6}, r.button);
    send_mouse(panel->widget(), QEvent::MouseButtonRelease, r.release_at, r.button);
    EXPECT_EQ(log.events, r.expected);
  }
}

TEST(MouseMove, ReachesTheControlUnderThePointerWithNoButtonHeld) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 120);
  auto* panel = new TPanel(&form);
  panel->SetBounds(10, 10, 50, 30);
  auto* image = new TImage(&form);
  image->SetBounds(100, 20, 60, 60);
  std::vector<std::string> moves;
  auto log = [&](const char* who) {
    return [&moves, who](TObject*, TShiftState s, int x, int y) {
      moves.push_back(std::string(who) + " " + std::to_string(x) + "," + std::to_string(y) +
                      (s.Contains(ssLeft) ? " left" : ""));
    };
  };
  panel->OnMouseMove = log("panel");
  image->OnMouseMove = log("image");
  form.Show();
  // Through the top-level window, as the window system delivers it: Qt routes it to the child.
  QWindow* window = form.widget()->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint origin = form.widget()->mapTo(form.widget()->window(), QPoint(0, 0));
  for (QPoint at : {QPoint(15, 16), QPoint(130, 50)}) {
    const QPointF local(at + origin);
    QMouseEvent e(QEvent::MouseMove, local, local, window->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(window, &e);
  }
  EXPECT_EQ(moves, (std::vector<std::string>{"panel 5,6", "image 30,30"}));
}

TEST(Panel, KeepsTheStateCodeReadsBack) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->Caption = "12";
  panel->Color = clLime;
  panel->Left += 7;
  panel->Visible = false;
  EXPECT_EQ(panel->Caption, "12");
  EXPECT_EQ(StrToInt(panel->Caption) + 1, 13);
  EXPECT_EQ(panel->Color, clLime);
  EXPECT_EQ(panel->Left, 7);
  EXPECT_EQ(panel->widget()->x(), 7);
  EXPECT_FALSE(panel->Visible);
  EXPECT_EQ(panel->Parent.get(), &form);
}

TEST(ParentColor, LabelsAndGroupBoxesFollowTheirParentUntilColoured) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->Color = clAqua;
  auto* label = new TLabel(panel);
  auto* group = new TGroupBox(&form);
  form.Color = clYellow;
  EXPECT_EQ(label->EffectiveColor(), clAqua);
  EXPECT_EQ(group->EffectiveColor(), clYellow);
  EXPECT_EQ(panel->EffectiveColor(), clAqua);
  label->Color = clRed;
  EXPECT_FALSE(label->ParentColor);
  EXPECT_EQ(label->EffectiveColor(), clRed);
}

TEST(Label, AutoSizeFollowsCaptionAndCyrillicReachesQt) {
  TForm form(nullptr);
  auto* label = new TLabel(&form);
  label->Caption = "1";
  const int narrow = label->Width;
  label->Caption = "Отмена 12345"_a;
  EXPECT_GT(label->Width, narrow);
  EXPECT_EQ(label->Caption, "Отмена 12345"_a);
  EXPECT_EQ(label->Caption->Length(), 12);
  label->Caption = label->Caption + "!";
  EXPECT_EQ(label->Caption, "Отмена 12345!"_a);
}

TEST(ModalForm, ShownFromATimerReturnsTheQueuedResult) {
  support::ModalAnswersGuard answers;
  const int results[] = {mrOk, mrCancel, mrYes};
  for (int expected : results) {
    TForm dialog(nullptr);
    TTimer timer(nullptr);
    timer.Interval = 1;
    int result = -1;
    int shows = 0;
    dialog.OnShow = [&](TObject*) { ++shows; };
    timer.OnTimer = [&](TObject*) {
      timer.Enabled = false;
      result = dialog.ShowModal();
    };
    platform::queue_modal_result(expected);
    ASSERT_TRUE(support::pump_until([&] { return result != -1; }));
    EXPECT_EQ(result, expected);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(dialog.Visible);
    EXPECT_EQ(answers.remaining(), 0);
  }
  // With nothing queued a window nobody expected (an error message, say) fails the test with
  // what it shows and ends as cancelled, rather than waiting for a user.
  TForm box(nullptr);
  box.Caption = "Error";
  auto* text = new TLabel(&box);
  text->Parent = &box;
  text->Caption = "Wrong depth";
  TTimer failsafe(nullptr);   // without the check the box would wait; this ends it otherwise
  failsafe.Interval = 10000;
  failsafe.OnTimer = [&](TObject*) { box.ModalResult = mrAbort; };
  int result = -1;
  EXPECT_NONFATAL_FAILURE(result = box.ShowModal(), "window \"Error\"\n\tWrong depth");
  ASSERT_EQ(result, mrCancel);
  TOpenDialog open(nullptr);
  open.Title = "<= BMP";
  bool chosen = true;
  EXPECT_NONFATAL_FAILURE(chosen = open.Execute(), "open dialog \"<= BMP\"");
  EXPECT_FALSE(chosen);
}

TEST(ModalForm, ScriptedActionClicksAButtonOrPressesAKey) {
  support::ModalAnswersGuard answers;
  TForm dialog(nullptr);
  auto* ok = new TPanel(&dialog);
  ok->OnClick = [&](TObject*) { dialog.ModalResult = mrOk; };
  WORD last_down = 0;
  dialog.OnKeyDown = [&](TObject*, WORD& key, TShiftState) { last_down = key; };
  dialog.OnKeyUp = [&](TObject*, WORD& key, TShiftState) {
    if (key == VK_ESCAPE && last_down == VK_ESCAPE) dialog.ModalResult = mrCancel;
  };
  platform::queue_modal_answer({0, [&] {
    send_mouse(ok->widget(), QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);
    send_mouse(ok->widget(), QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton);
  }});
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  platform::queue_modal_answer({mrAbort, [] {
    platform::keybd_event(VK_ESCAPE, platform::kKeyEventDown);
    platform::keybd_event(VK_ESCAPE, platform::kKeyEventUp);
  }});
  EXPECT_EQ(dialog.ShowModal(), mrCancel);   // the key closed it, the fallback was not needed
  EXPECT_FALSE(platform::key_held(VK_ESCAPE));
}

TEST(ModalForm, TimerKeepsTickingInsideTheModalLoop) {
  TForm dialog(nullptr);
  TTimer ticker(nullptr);
  ticker.Interval = 1;
  int ticks = 0;
  ticker.OnTimer = [&](TObject*) {
    if (++ticks == 3) dialog.ModalResult = mrOk;
  };
  TTimer failsafe(nullptr);
  failsafe.Interval = 5000;
  failsafe.OnTimer = [&](TObject*) { dialog.ModalResult = mrAbort; };
  support::ModalAnswersGuard answers;
  platform::ModalAnswer unanswered;   // the timer ends it
  unanswered.pass = true;
  platform::queue_modal_answer(unanswered);
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(ticks, 3);
}

TEST(ModalForm, CloseQueryCanKeepTheDialogOpen) {
  support::ModalAnswersGuard answers;
  TForm dialog(nullptr);
  int queries = 0, closes = 0;
  dialog.OnCloseQuery = [&](TObject*, bool& can_close) {
    can_close = ++queries > 1;
    if (!can_close) {
      QTimer::singleShot(0, [&] {   // the refused dialog is still up and can end again
        EXPECT_TRUE(dialog.Visible);
        dialog.ModalResult = mrOk;
      });
    }
  };
  dialog.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  platform::queue_modal_answer({mrNone, [&] { dialog.Close(); }});
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(queries, 2);
  EXPECT_EQ(closes, 1);
}

// A web or GL view's first show makes its window's native window anew; a modal window opened
// from a modal window must stay the one in front of the input all the same.
TEST(ModalForm, ANestedModalWindowMadeAnewStaysInFront) {
  support::ModalAnswersGuard answers;
  TForm outer(nullptr), inner(nullptr);
  QWindow* front_after = nullptr;
  QWindow* inner_window = nullptr;
  platform::queue_modal_answer({mrOk, [&] {
    platform::queue_modal_answer({mrOk, [&] {
      QWidget* top = inner.widget()->window();
      EXPECT_EQ(QGuiApplication::modalWindow(), top->windowHandle());
      top->windowHandle()->destroy();
      top->windowHandle()->create();
      inner_window = top->windowHandle();
      support::pump_until([&] { return QGuiApplication::modalWindow() == inner_window; }, 2000);
      front_after = QGuiApplication::modalWindow();
    }});
    EXPECT_EQ(inner.ShowModal(), mrOk);
  }});
  EXPECT_EQ(outer.ShowModal(), mrOk);
  ASSERT_NE(inner_window, nullptr);
  EXPECT_EQ(front_after, inner_window);
}

// SIGTERM while windows wait for the user, one inside another (a desktop logging out): each is
// answered as its Escape key answers it, innermost first, closed where Escape does nothing (its
// refusal overruled), a window opened meanwhile too; the end runs once no run is left. With no
// window waiting it runs at once.
TEST(EndFromOutside, AnswersTheWaitingWindowsInnermostFirstAsEscapeThenEnds) {
  support::ModalAnswersGuard answers;
  struct Restore {
    std::function<void()> saved = Application->OnEndSignal;
    ~Restore() { Application->OnEndSignal = saved; }
  } restore;
  std::vector<std::string> log;
  Application->OnEndSignal = [&] { log.push_back(QApplication::activeModalWidget() ? "end inside a window" : "end"); };
  platform::end_from_outside();
  EXPECT_EQ(log, std::vector<std::string>{"end"});
  log.clear();

  TForm outer(nullptr), question(nullptr), late(nullptr);
  bool failed_safe = false;
  outer.OnCloseQuery = [&](TObject*, bool& can_close) { can_close = failed_safe; };
  question.KeyPreview = true;
  WORD down = 0;
  question.OnKeyDown = [&](TObject*, WORD& key, TShiftState) { down = key; };
  question.OnKeyUp = [&](TObject*, WORD& key, TShiftState) {
    if (key == VK_ESCAPE && down == VK_ESCAPE) question.ModalResult = mrNo;
  };
  const auto run = [&](const char* name, TForm& form) {
    platform::ModalAnswer wait;   // left to the user
    wait.pass = true;
    platform::queue_modal_answer(wait);
    log.push_back(name + std::string(" ") + std::to_string(form.ShowModal()));
  };
  // The end answers a window in a few turns of the event loop (Escape, then a close where Escape
  // leaves it open), each taken as soon as the loop has nothing else to do. A window still
  // waiting kTurns turns after the end began waits for nobody: from then on every waiting window
  // is ended otherwise (aborted), which fails the test at once instead of leaving it to hang.
  constexpr int kTurns = 5000;
  int turns = -1;   // counted from the end's start
  QTimer turn;
  turn.setInterval(0);   // a timeout at each turn of the loop
  QObject::connect(&turn, &QTimer::timeout, [&] {
    if (turns < 0 || ++turns <= kTurns) return;
    failed_safe = true;
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    for (TForm* f : {&late, &question, &outer})
      if (f->Modal() && f->ModalResult == mrNone) f->ModalResult = mrAbort;
  });
  turn.start();
  QTimer::singleShot(0, [&] {     // in the outer run
    QTimer::singleShot(0, [&] {   // in the question's
      QTimer::singleShot(0, [&turns] {   // in the file dialog's
        turns = 0;
        platform::end_from_outside();
      });
      platform::ModalAnswer wait;
      wait.pass = true;
      platform::queue_modal_answer(wait);
      TOpenDialog open(nullptr);
      log.push_back(open.Execute() ? "file chosen" : "file dialog cancelled");
    });
    run("question", question);
    run("late", late);
  });
  run("outer", outer);
  ASSERT_TRUE(support::pump_until([&] { return log.size() == 5; }, 20000));
  EXPECT_EQ(log, (std::vector<std::string>{"file dialog cancelled", "question 7", "late 2", "outer 2", "end"}));
  EXPECT_FALSE(failed_safe) << "a window was still waiting " << kTurns << " turns after the end began";
}

TEST(Application, HandlerExceptionsReachOnExceptionAndTheLoopGoesOn) {
  ExceptionHandlerGuard restore;
  std::vector<std::string> caught;
  Application->OnException = [&](TObject*, Exception* e) { caught.push_back(e->Message.ToUtf8()); };
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->OnClick = [](TObject*) { throw EConvertError("not a number"); };
  send_mouse(panel->widget(), QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton);
  send_mouse(panel->widget(), QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton);
  TTimer timer(nullptr);
  timer.Interval = 1;
  timer.OnTimer = [&](TObject*) {
    timer.Enabled = false;
    throw std::runtime_error("from a timer");
  };
  bool later = false;
  QTimer::singleShot(2, [] { throw 42; });   // outside our handlers: the dispatch traps it
  QTimer::singleShot(20, [&] { later = true; });
  ASSERT_TRUE(support::pump_until([&] { return later; }));
  EXPECT_EQ(caught, (std::vector<std::string>{"not a number", "from a timer", "Unknown exception"}));
}

// The title follows what the program shows (a tool's hint, say); Qt's application name names
// folders in the user's home, so a title must not rename it.
TEST(Application, TheTitleLeavesQtsApplicationNameAlone) {
  const QString name = QCoreApplication::applicationName();
  const AnsiString was = Application->Title;
  Application->Title = AnsiString::FromUtf8("Луч: -25 пикс");
  EXPECT_EQ(QCoreApplication::applicationName().toStdString(), name.toStdString());
  Application->Title = was;
}

TEST(Application, CreateFormKeepsOrderAndSetsTheReferenceBeforeOnCreate) {
  struct ProbeForm : TForm {
    explicit ProbeForm(TComponent* o) : TForm(o) {}
  };
  TApplication* app = Application;
  const std::size_t before = app->forms().size();
  ProbeForm* first = nullptr;
  ProbeForm* second = nullptr;
  app->CreateForm(first);
  app->CreateForm(second);
  ASSERT_EQ(app->forms().size(), before + 2);
  EXPECT_EQ(app->forms()[before], first);
  EXPECT_EQ(app->forms()[before + 1], second);
  delete second;
  delete first;
  EXPECT_EQ(app->forms().size(), before);
}

TEST(Application, TheMainFormIsTheFirstMadeUnlessItIsNamedLater) {
  struct ProbeForm : TForm {
    explicit ProbeForm(TComponent* o) : TForm(o) {}
  };
  TApplication* app = Application;
  TForm* const kept = app->MainForm();
  struct Row { bool deferred; };
  for (const Row& r : {Row{false}, Row{true}}) {
    SCOPED_TRACE(r.deferred ? "deferred" : "first made");
    app->set_main_form(nullptr);
    if (r.deferred) app->defer_main_form();
    ProbeForm* first = nullptr;
    ProbeForm* second = nullptr;
    app->CreateForm(first);
    app->CreateForm(second);
    EXPECT_EQ(app->MainForm(), r.deferred ? nullptr : first);
    if (r.deferred) {
      app->set_main_form(second);
      EXPECT_EQ(app->MainForm(), second);
      ProbeForm* third = nullptr;   // named: later forms leave it alone
      app->CreateForm(third);
      EXPECT_EQ(app->MainForm(), second);
      delete third;
    }
    delete second;
    delete first;
  }
  app->set_main_form(kept);
}

TEST(Form, ClientSizeAndOuterSizeAgree) {
  TForm form(nullptr);
  form.BorderStyle = bsSingle;
  form.ClientWidth = 300;
  form.ClientHeight = 200;
  EXPECT_EQ(form.Width - form.ClientWidth, form.Height - form.ClientHeight - 23);
  EXPECT_EQ(form.widget()->width(), 300);
  EXPECT_EQ(form.widget()->height(), 200);
  form.Caption = "Палитра"_a;
  EXPECT_EQ(form.widget()->window()->windowTitle(), QString::fromUtf8("Палитра"));
}

// The menu bar takes its room from the client area, and gives it back, the moment it shows or
// hides: the window keeps its size, and a size or border asked before Qt lays the window out
// again counts the client area as it is (the main window's layouts switch the bar and the border
// at once, and lost the bar's height).
TEST(Form, TheMenuBarTakesItsRoomFromTheClientAreaAtOnce) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(menu);
  file->Caption = "File";
  menu->Items->Add(file);
  form.Menu = menu;
  form.SetBounds(20, 20, 400, 300);
  form.Show();
  QCoreApplication::processEvents();
  const QWidget* window = form.widget()->window();
  const int outer = window->height(), with_bar = form.ClientHeight;
  ASSERT_LT(with_bar, outer);
  file->Visible = false;
  menu->Rebuild();   // no event is handled from here on
  EXPECT_EQ(window->height(), outer);
  EXPECT_EQ(form.ClientHeight, outer);
  EXPECT_EQ(form.widget()->height(), outer);
  file->Visible = true;
  menu->Rebuild();
  EXPECT_EQ(window->height(), outer);
  EXPECT_EQ(form.ClientHeight, with_bar);
}

namespace {
void type_into(TForm& form, int key, const QString& text) {
  for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(t, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(form.widget()->window()->windowHandle(), &e);
  }
}

template <class C>
C* placed(TForm& form, TWinControl* parent, int left, int top, int width, int height) {
  auto* c = new C(&form);
  c->Parent = parent;
  c->SetBounds(left, top, width, height);
  return c;
}

// Offscreen, a hidden window stays the focus window: another one takes it meanwhile, as on a
// desktop, so that the next show activates the form again.
void activate_another(TForm& elsewhere) {
  elsewhere.Show();
  ASSERT_TRUE(support::pump_until([&] { return elsewhere.Active(); }));
  elsewhere.Hide();
}
}  // namespace

// A focus asked for while the form is being shown lands once it shows, and an edit or spin
// field that takes the focus so, or from Tab, has its whole text selected: typing replaces it.
TEST(FormFocus, TheFieldFocusedAtShowOrByTabTakesTypingInPlaceOfItsText) {
  TForm form(nullptr);
  auto* first = placed<TEdit>(form, &form, 8, 8, 100, 21);
  auto* spin = placed<TSpinEdit>(form, &form, 8, 40, 100, 21);
  TForm elsewhere(nullptr);
  const struct {
    const char* how;
    std::function<void()> on_show;
    std::function<void()> after_show;
  } rows[] = {
      {"SetFocus in OnShow", [&] { if (spin->CanFocus()) spin->SetFocus(); }, [] {}},
      {"ActiveControl in OnShow", [&] { form.ActiveControl = spin; }, [] {}},
      {"Tab from the first field", [&] { form.ActiveControl = first; }, [&] {
         ASSERT_TRUE(support::pump_until([&] { return first->Focused(); }));
         EXPECT_EQ(int(first->SelLength), 5);
         type_into(form, Qt::Key_Tab, "\t");
       }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.how);
    for (int show = 0; show < 2; ++show) {   // the first show and a later one
      first->Text = "first";
      spin->Text = "5000";
      form.OnShow = [&](TObject*) {
        EXPECT_EQ(spin->CanFocus(), true);
        r.on_show();
      };
      form.Show();
      r.after_show();
      ASSERT_TRUE(support::pump_until([&] { return spin->Focused(); }));
      EXPECT_EQ(int(spin->SelLength), 4);
      type_into(form, Qt::Key_7, "7");
      type_into(form, Qt::Key_8, "8");
      EXPECT_EQ(AnsiString(spin->Text).str(), "78");
      EXPECT_EQ(AnsiString(first->Text).str(), "first");
      form.Hide();
      form.ActiveControl = nullptr;
      activate_another(elsewhere);
    }
  }
}

// A field on a panel not shown never takes the focus, so typing never goes where nobody sees it:
// CanFocus says no for it while its form is being shown and once it shows, and a field remembered
// for the show (SetFocus or ActiveControl in OnShow, or ActiveControl set before) that is not
// shown by then leaves the focus to the form.
TEST(FormFocus, AFieldNotShownNeverTakesTheFocus) {
  TForm form(nullptr);
  auto* page = placed<TPanel>(form, &form, 0, 0, 200, 100);
  auto* hidden = placed<TEdit>(form, page, 8, 8, 100, 21);
  auto* shown = placed<TEdit>(form, &form, 8, 120, 100, 21);
  TForm elsewhere(nullptr);
  const struct {
    const char* how;
    std::function<void()> before_show, on_show;
  } rows[] = {
      {"SetFocus in OnShow", [] {}, [&] { hidden->SetFocus(); }},
      {"ActiveControl in OnShow", [] {}, [&] { form.ActiveControl = hidden; }},
      {"ActiveControl before the show", [&] { form.ActiveControl = hidden; }, [] {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.how);
    page->Visible = false;
    r.before_show();
    form.OnShow = [&](TObject*) {
      EXPECT_FALSE(hidden->CanFocus());
      EXPECT_TRUE(shown->CanFocus());
      r.on_show();
    };
    form.Show();
    ASSERT_TRUE(support::pump_until([&] { return form.Active(); }));
    EXPECT_FALSE(hidden->CanFocus());
    EXPECT_FALSE(hidden->Focused());
    EXPECT_TRUE(form.widget()->hasFocus());
    page->Visible = true;
    EXPECT_TRUE(hidden->CanFocus());   // shown with its page
    form.Hide();
    form.ActiveControl = nullptr;
    activate_another(elsewhere);
  }
}

namespace {
// Mouse input as the window system delivers it, to the window: a press at x on the control's
// middle line, moved to to_x with the button held when it differs, released there.
void press_in_window(TControl* c, int x, int to_x) {
  QWidget* top = c->widget()->window();
  const int y = c->Height / 2;
  const auto send = [&](QEvent::Type type, int at_x, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at(c->widget()->mapTo(top, QPoint(at_x, y)));
    QMouseEvent e(type, at, top->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(top->windowHandle(), &e);
  };
  send(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
  if (to_x != x) send(QEvent::MouseMove, to_x, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to_x, Qt::LeftButton, Qt::NoButton);
}
}  // namespace

// A field that asks for it has its whole text selected by the click that gives it the focus; a
// drag keeps the range it chose, and the next click places the caret. A focus given otherwise,
// or a field that does not ask, leaves the click its caret.
TEST(FormFocus, TheClickThatGivesTheFocusSelectsTheTextOfAFieldThatAsks) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 300, 120);
  auto* other = placed<TEdit>(form, &form, 8, 8, 260, 24);
  auto* field = placed<TEdit>(form, &form, 8, 48, 260, 24);
  form.Show();
  ASSERT_TRUE(support::pump_until([&] { return form.Active(); }));
  const AnsiString text = "http://a.example.org/page";
  enum Selected { Nothing, Whole, Dragged };
  const struct {
    const char* how;
    bool asks;
    TEdit* focused_before;
    int to_x;   // where the press is released; 20, where it went down: a click
    Selected selected;
  } rows[] = {
      {"click from another field", true, other, 20, Whole},
      {"drag from another field", true, other, 120, Dragged},
      {"click into the field focused by code", true, field, 20, Nothing},
      {"field that does not ask", false, other, 20, Nothing},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.how);
    field->Text = text;
    field->SelStart = 0;
    field->SelectOnClick = r.asks;
    r.focused_before->SetFocus();
    ASSERT_TRUE(support::pump_until([&] { return r.focused_before->Focused(); }));
    press_in_window(field, 20, r.to_x);
    EXPECT_TRUE(field->Focused());
    const int length = field->SelLength;
    switch (r.selected) {
      case Whole: EXPECT_EQ(length, text.Length()); break;
      case Nothing: EXPECT_EQ(length, 0); break;
      case Dragged: EXPECT_TRUE(length > 0 && length < text.Length()) << length; break;
    }
    press_in_window(field, 60, 60);
    EXPECT_EQ(int(field->SelLength), 0) << "the next click";
  }
}

// A click moves the focus only into a control that takes it by a click. A press on an image, a
// panel, a shape, a label, a group box, a scroll box or the form's own area leaves it in the field
// that had it, so that a key a drawn keyboard sends from its press reaches that field; so does a
// press on a field that is disabled. A handler that moves the focus on purpose still moves it.
TEST(FormFocus, AClickOnAControlThatTakesNoFocusLeavesItWhereItWas) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 420, 260);
  auto* field = placed<TEdit>(form, &form, 8, 8, 200, 24);
  auto* other = placed<TEdit>(form, &form, 220, 8, 190, 24);
  auto* panel = placed<TPanel>(form, &form, 8, 40, 100, 40);
  auto* on_panel = placed<TPanel>(form, panel, 10, 5, 40, 30);
  auto* image = placed<TImage>(form, &form, 120, 40, 60, 40);
  auto* shape = placed<TShape>(form, &form, 190, 40, 40, 40);
  auto* label = placed<TLabel>(form, &form, 240, 40, 60, 20);
  auto* group = placed<TGroupBox>(form, &form, 310, 40, 100, 40);
  auto* box = placed<TScrollBox>(form, &form, 8, 90, 100, 60);
  auto* boxed = placed<TImage>(form, box, 0, 0, 40, 40);
  auto* button = placed<TButton>(form, &form, 120, 90, 80, 30);
  auto* list = placed<TListBox>(form, &form, 210, 90, 100, 60);
  auto* disabled = placed<TEdit>(form, &form, 320, 90, 90, 24);
  disabled->Enabled = false;
  auto* mover = placed<TPanel>(form, &form, 8, 160, 100, 30);
  mover->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { other->SetFocus(); };
  image->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { platform::post_typed_key('Q', "q", false); };
  form.Show();
  ASSERT_TRUE(support::pump_until([&] { return form.Active(); }));
  const struct {
    const char* what;
    TControl* pressed;
    int x;
    TWinControl* focused;   // after the press
  } rows[] = {
      {"panel", panel, 90, field},        {"panel on a panel", on_panel, 20, field},
      {"image", image, 30, field},        {"shape", shape, 20, field},
      {"label", label, 30, field},        {"group box", group, 50, field},
      {"scroll box", box, 80, field},     {"image in a scroll box", boxed, 20, field},
      {"form", &form, 360, field},        {"disabled field", disabled, 40, field},
      {"another field", other, 40, other}, {"button", button, 40, button},
      {"list", list, 40, list},           {"panel that moves the focus", mover, 40, other},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    field->Text = "";
    field->SetFocus();
    ASSERT_TRUE(support::pump_until([&] { return field->Focused(); }));
    press_in_window(r.pressed, r.x, r.x);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(r.focused->Focused());
  }
  // The key the image's press sends goes into the field.
  field->Text = "";
  field->SetFocus();
  ASSERT_TRUE(support::pump_until([&] { return field->Focused(); }));
  press_in_window(image, 30, 30);
  ASSERT_TRUE(support::pump_until([&] { return AnsiString(field->Text).str() == "q"; }));
  EXPECT_TRUE(field->Focused());
}

// Each common dialog gives the focus back as it closes: the window it was opened from is the
// active one again at once, its field holding the focus it had, so that the code after the dialog
// and the keys it sends find them.
TEST(FormFocus, ACommonDialogGivesTheFocusBackAsItCloses) {
  support::ModalAnswersGuard answers;
  TForm form(nullptr);
  form.SetBounds(40, 40, 300, 120);
  auto* field = placed<TEdit>(form, &form, 8, 8, 200, 24);
  form.Show();
  for (const support::RealDialog& d : support::real_dialogs()) {
    SCOPED_TRACE(d.what);
    // Asked for here, not waited for: a dialog before that gave nothing back leaves it to no one.
    form.BringToFront();
    field->SetFocus();
    ASSERT_TRUE(support::pump_until([&] { return form.Active() && field->Focused(); }));
    support::show_real_dialog(d);
    EXPECT_TRUE(form.Active());
    EXPECT_TRUE(field->Focused());
  }
}

namespace {
// A form placed wholly outside every screen is not handed to the window system, shown first
// there or moved there while shown; its state goes on as for any form. Moved back onto a
// screen, it shows where it was put. One pixel on a screen is enough to show it.
TEST(Form, AFormWhollyOffTheScreensIsNotMapped) {
  const auto mapped = [](const TForm& f) {
    const QWindow* handle = f.widget()->window()->windowHandle();
    return handle && handle->isVisible();
  };
  TForm form(nullptr);
  form.SetBounds(-400, 50, 300, 200);
  form.Show();
  EXPECT_TRUE(form.Visible);
  EXPECT_FALSE(mapped(form));
  form.Left = 100;
  EXPECT_TRUE(mapped(form));
  const QRect shown = form.widget()->window()->geometry();
  form.Left = -form.Width - 10;   // how the program hides a shown window
  EXPECT_TRUE(form.Visible);
  EXPECT_FALSE(mapped(form));
  form.Left = -form.Width + 1;
  EXPECT_TRUE(mapped(form));
  form.Left = -form.Width;
  EXPECT_FALSE(mapped(form));
  form.Left = 100;
  EXPECT_TRUE(mapped(form));
  EXPECT_EQ(form.widget()->window()->geometry(), shown);
}

// A hidden form made ready to show has its window and a buffer of its size filled with its
// background; it stays hidden, and its first show keeps that buffer.
TEST(Form, PrepareFirstShowMakesTheWindowAndBufferWhileHidden) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 300, 200);
  platform::prepare_first_show(&form);
  QWidget* window = form.widget()->window();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->testAttribute(Qt::WA_WState_Created));
  QBackingStore* store = window->backingStore();
  ASSERT_NE(store, nullptr);
  QPaintDevice* device = store->paintDevice();
  ASSERT_TRUE(device && device->devType() == QInternal::Image);
  const QImage* image = static_cast<QImage*>(device);
  ASSERT_EQ(image->size(), window->size());
  const QColor background = window->palette().color(window->backgroundRole());
  for (const QPoint p : {QPoint(0, 0), QPoint(image->width() - 1, image->height() - 1)})
    EXPECT_EQ(image->pixelColor(p), background);
  const uchar* bits = image->constBits();
  form.Show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(static_cast<QImage*>(store->paintDevice())->constBits(), bits);

  TForm shown(nullptr);   // a form already on screen is left as it is
  shown.Show();
  QCoreApplication::processEvents();
  platform::prepare_first_show(&shown);
  EXPECT_TRUE(shown.widget()->window()->isVisible());
}

TEST(FormAnchors, AnchoredControlsFollowTheClientArea) {
  struct Row { TAnchors anchors; TRect after; };
  // Placed at (10, 20, 100 x 50) in a 400 x 300 client area that grows to 460 x 330.
  const Row rows[] = {
      {akLeft | akTop, TRect(10, 20, 110, 70)},
      {akTop | akRight, TRect(70, 20, 170, 70)},
      {akLeft | akBottom, TRect(10, 50, 110, 100)},
      {akLeft | akTop | akRight | akBottom, TRect(10, 20, 170, 100)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.anchors);
    TForm f(nullptr);
    f.ClientWidth = 400;
    f.ClientHeight = 300;
    auto* p = new TPanel(&f);
    p->SetBounds(10, 20, 100, 50);
    p->Anchors = r.anchors;
    f.ClientWidth = 460;
    f.ClientHeight = 330;
    EXPECT_EQ(p->BoundsRect(), r.after);
    f.ClientWidth = 400;   // and back
    f.ClientHeight = 300;
    EXPECT_EQ(p->BoundsRect(), TRect(10, 20, 110, 70));
  }
}
}  // namespace

TEST(LateForm, MadeOnceOnItsFirstUseAfterOnCreateAndHandedToTheHook) {
  struct Made : TForm {
    explicit Made(TComponent* owner) : TForm(owner) {
      OnCreate = [this](TObject*) { created = true; };
    }
    bool created = false;
  };
  std::vector<Made*> hooked;
  std::vector<bool> created_before_hook;
  platform::set_made_on_first_use([&](TForm* f) {
    hooked.push_back(dynamic_cast<Made*>(f));
    created_before_hook.push_back(hooked.back() && hooked.back()->created);
  });
  platform::LateForm<Made> late;
  EXPECT_EQ(late.made(), nullptr);   // asking does not make it
  Made* first = late;                // naming it where its pointer is wanted does
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(late->created);
  EXPECT_EQ(late.get(), first);      // once
  EXPECT_EQ(late.made(), first);
  EXPECT_EQ(hooked, std::vector<Made*>{first});
  EXPECT_EQ(created_before_hook, std::vector<bool>{true});
  const auto& forms = Application->forms();
  EXPECT_NE(std::find(forms.begin(), forms.end(), first), forms.end());

  // Made on purpose, as the start-up makes the windows it needs, it is not the hook's.
  platform::LateForm<Made> early;
  Application->CreateForm(early);
  ASSERT_NE(early.made(), nullptr);
  EXPECT_TRUE(early->created);
  EXPECT_EQ(hooked.size(), 1u);

  platform::set_made_on_first_use(nullptr);
  delete early.made();
  delete first;
}

// A window kept in the work area: shown bigger than the screen's work area, it is moved inside
// and shrunk by what does not fit; the control that stretches with it gives up the difference,
// the ones anchored to its bottom stay in reach. A window that fits is left alone.
TEST(Form, KeptInTheWorkAreaTheStretchingControlGivesUpTheRest) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TForm form(nullptr);
  form.BorderStyle = bsNone;
  form.SetBounds(area.x() + 30, area.y() + 20, area.width() + 100, area.height() + 60);
  auto* canvas = new TPanel(&form);
  canvas->Parent = &form;
  canvas->SetBounds(10, 10, form.ClientWidth - 20, form.ClientHeight - 60);
  canvas->Anchors = akLeft | akTop | akRight | akBottom;
  auto* status = new TPanel(&form);
  status->Parent = &form;
  status->SetBounds(0, form.ClientHeight - 40, 200, 40);
  status->Anchors = akLeft | akBottom;
  int resized = 0;
  form.OnResize = [&](TObject*) { ++resized; };
  platform::keep_in_work_area(&form);
  form.Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(QRect(form.Left, form.Top, form.Width, form.Height), area);
  EXPECT_EQ(form.widget()->window()->geometry(), area);
  EXPECT_EQ(canvas->Width, area.width() - 20);
  EXPECT_EQ(canvas->Height, area.height() - 60);
  EXPECT_EQ(status->Top, area.height() - 40);
  EXPECT_EQ(resized, 1);

  TForm fits(nullptr);
  fits.BorderStyle = bsNone;
  const QRect inside(area.x() + 10, area.y() + 10, area.width() / 2, area.height() / 2);
  fits.SetBounds(inside.x(), inside.y(), inside.width(), inside.height());
  platform::keep_in_work_area(&fits);
  fits.Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(fits.widget()->window()->geometry(), inside);
}
